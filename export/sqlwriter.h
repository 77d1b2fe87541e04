#pragma once

// The SQL script of an export: one INSERT statement per generated row, built from the column
// table's fields and generators with the statement text of core/sqltext.h.

#include "export/rowbuilder.h"

#include <string>

namespace rowsmith {

class ColumnTable;
class ExportProgress;
class RowSink;

// The script into sink, in chunks of chunkSize bytes while it is built.
void writeSql(const ColumnTable& table, RowSink& sink, ExportProgress* progress = nullptr,
              std::size_t chunkSize = defaultChunkSize);
// The whole script as one text.
std::string buildSql(const ColumnTable& table, ExportProgress* progress = nullptr);

} // namespace rowsmith
