#include "export/xmlwriter.h"

#include "columns/columntable.h"
#include "core/numbers.h"
#include "core/xmltext.h"
#include "export/rowbuilder.h"

namespace rowsmith {

std::string buildXml(const ColumnTable& table, ExportProgress* progress) {
    const ExportInputs inputs = table.exportInputs();
    const std::string root = xmlName(inputs.tableName);
    const std::vector<std::string> names = xmlAttributeNames(inputs.columnNames);
    return buildRows(
        inputs.columns, parseInteger32(inputs.quantity), "<" + root + ">",
        [&names](std::string& out, std::span<const std::string> values) {
            appendXmlRowElement(out, names, values);
        },
        "</" + root + ">", progress);
}

} // namespace rowsmith
