/*
 * Writes the SQL export. The statement head, holding the table and column names, is built once and
 * shared by every row, and each row is appended as one statement with an empty opening and
 * closing. buildSql gathers the same output into a single string.
 */
#include "export/sqlwriter.h"

#include "columns/columntable.h"
#include "core/numbers.h"
#include "core/sqltext.h"

namespace rowsmith {

void writeSql(const ColumnTable& table, RowSink& sink, ExportProgress* progress,
              std::size_t chunkSize) {
    const ExportInputs inputs = table.exportInputs();
    const std::string head = sqlStatementHead(inputs.tableName, inputs.columnNames);
    buildRows(
        inputs.columns, parseInteger32(inputs.quantity), {},
        [&head](std::string& out, std::span<const std::string> values) {
            appendSqlStatement(out, head, values);
        },
        {}, sink, progress, chunkSize);
}

std::string buildSql(const ColumnTable& table, ExportProgress* progress) {
    return heldText([&](RowSink& sink) { writeSql(table, sink, progress); });
}

} // namespace rowsmith
