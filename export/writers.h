#pragma once

// The two kinds of export text, built by the one row engine from the column table's fields and
// value makers: an SQL script (one INSERT statement per row, core/sqltext.h) and a one-line XML
// document (one "line" element per row in a root element named after the table, core/xmltext.h).

#include "export/rowbuilder.h"

#include <functional>
#include <string>

namespace rowsmith {

class ColumnTable;
class ExportProgress;
class RowSink;

// The text into sink, in chunks of chunkSize bytes while it is built; then finish runs.
void writeSql(const ColumnTable& table, RowSink& sink, ExportProgress* progress = nullptr,
              const std::function<void()>& finish = {}, std::size_t chunkSize = defaultChunkSize);
void writeXml(const ColumnTable& table, RowSink& sink, ExportProgress* progress = nullptr,
              const std::function<void()>& finish = {}, std::size_t chunkSize = defaultChunkSize);

// The whole text as one string.
std::string buildSql(const ColumnTable& table, ExportProgress* progress = nullptr);
std::string buildXml(const ColumnTable& table, ExportProgress* progress = nullptr);

} // namespace rowsmith
