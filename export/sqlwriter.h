#pragma once

// The SQL script of an export: one INSERT statement per generated row, built from the column
// table's fields and generators with the statement text of core/sqltext.h.

#include <string>

namespace rowsmith {

class ColumnTable;
class ExportProgress;

std::string buildSql(const ColumnTable& table, ExportProgress* progress = nullptr);

} // namespace rowsmith
