#include "export/sqlwriter.h"

#include "columns/columntable.h"
#include "core/numbers.h"
#include "core/sqltext.h"
#include "export/rowbuilder.h"

namespace rowsmith {

std::string buildSql(const ColumnTable& table, ExportProgress* progress) {
    const ExportInputs inputs = table.exportInputs();
    const std::string head = sqlStatementHead(inputs.tableName, inputs.columnNames);
    return buildRows(
        inputs.columns, parseInteger32(inputs.quantity), {},
        [&head](std::string& out, std::span<const std::string> values) {
            appendSqlStatement(out, head, values);
        },
        {}, progress);
}

} // namespace rowsmith
