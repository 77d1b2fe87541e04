#pragma once

// The text of the SQL script: one INSERT statement per generated row, loadable into MariaDB and
// MySQL whatever the names and values hold.

#include "core/rowformat.h"

#include <string>
#include <string_view>
#include <vector>

namespace rowsmith {

// Appends a quoted identifier: the name between backticks, with every backtick doubled.
void appendSqlIdentifier(std::string& out, std::string_view name);

// The statements of one export: "INSERT `table` (`a`,`b`) VALUES(", the values as string literals
// separated by commas, "); \r\n".
RowFormat sqlRowFormat(std::string_view table, const std::vector<std::string>& columns);

} // namespace rowsmith
