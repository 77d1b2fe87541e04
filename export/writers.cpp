/*
 * Both exports go through writeRows. It reads the column table's inputs once, and the two exports
 * differ only in the function that turns the table and column names into a row format. buildSql
 * and buildXml gather the same text into one string.
 */
#include "export/writers.h"

#include "columns/columntable.h"
#include "core/numbers.h"
#include "core/sqltext.h"
#include "core/xmltext.h"

namespace rowsmith {

namespace {

using FormatOf = RowFormat (*)(std::string_view table, const std::vector<std::string>& columns);

void writeRows(FormatOf formatOf, const ColumnTable& table, RowSink& sink, ExportProgress* progress,
               const std::function<void()>& finish, std::size_t chunkSize) {
    const ExportInputs inputs = table.exportInputs();
    // The quantity text is read as a 32-bit integer. A result of 0 or below gives only the opening
    // and closing.
    buildRows(inputs.columns, parseInteger32(inputs.quantity),
              formatOf(inputs.tableName, inputs.columnNames), sink, progress, finish, chunkSize);
}

} // namespace

void writeSql(const ColumnTable& table, RowSink& sink, ExportProgress* progress,
              const std::function<void()>& finish, std::size_t chunkSize) {
    writeRows(sqlRowFormat, table, sink, progress, finish, chunkSize);
}

void writeXml(const ColumnTable& table, RowSink& sink, ExportProgress* progress,
              const std::function<void()>& finish, std::size_t chunkSize) {
    writeRows(xmlRowFormat, table, sink, progress, finish, chunkSize);
}

std::string buildSql(const ColumnTable& table, ExportProgress* progress) {
    // Progress, if given, still follows the build. finish stays empty, since the string is
    // complete once heldText returns.
    return heldText([&](RowSink& sink) { writeSql(table, sink, progress); });
}

std::string buildXml(const ColumnTable& table, ExportProgress* progress) {
    return heldText([&](RowSink& sink) { writeXml(table, sink, progress); });
}

} // namespace rowsmith
