#pragma once

// The XML document: one line, a root element named after the table holding one empty element
// "line" per generated row, with one attribute per column. Well-formed whatever the names and
// values hold. xmlRowFormat puts these pieces together.

#include "core/rowformat.h"

#include <string>
#include <string_view>
#include <vector>

namespace rowsmith {

// Keeps the ASCII letters, digits and "_" of a name, in their order, and drops every other byte.
std::string sanitizeName(std::string_view name);

// sanitizeName, with a leading "_" when the result is empty, does not begin with a letter or "_",
// or is "xmlns" (reserved for namespace declarations), so that it is a valid element or attribute
// name that a namespace-aware parser reads as such.
std::string xmlName(std::string_view name);

// xmlName of every column name; a name that comes out the same as an earlier one gets "_2", "_3",
// ... appended, so that no element holds an attribute twice.
std::vector<std::string> xmlAttributeNames(const std::vector<std::string>& columnNames);

// The document of one export: "<table>", per row "<line ", name="value" and a blank for every
// column,
// "/>", and "</table>", with the names made by xmlName and xmlAttributeNames.
RowFormat xmlRowFormat(std::string_view table, const std::vector<std::string>& columns);

} // namespace rowsmith
