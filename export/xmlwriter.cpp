/*
 * Writes the XML export. The root name and the attribute names are taken from the table and column
 * names once, the root's opening and closing tags wrap the rows, and each row is appended as one
 * element with those names. buildXml gathers it all into one string.
 */
#include "export/xmlwriter.h"

#include "columns/columntable.h"
#include "core/numbers.h"
#include "core/xmltext.h"

namespace rowsmith {

void writeXml(const ColumnTable& table, RowSink& sink, ExportProgress* progress,
              std::size_t chunkSize) {
    const ExportInputs inputs = table.exportInputs();
    const std::string root = xmlName(inputs.tableName);
    const std::vector<std::string> names = xmlAttributeNames(inputs.columnNames);
    buildRows(
        inputs.columns, parseInteger32(inputs.quantity), "<" + root + ">",
        [&names](std::string& out, std::span<const std::string> values) {
            appendXmlRowElement(out, names, values);
        },
        "</" + root + ">", sink, progress, chunkSize);
}

std::string buildXml(const ColumnTable& table, ExportProgress* progress) {
    return heldText([&](RowSink& sink) { writeXml(table, sink, progress); });
}

} // namespace rowsmith
