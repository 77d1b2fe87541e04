#pragma once

// One-call forms of the export text for tests and fuzz targets: a whole row, a string literal, an
// attribute value, each made with the quoting the row engine applies.

#include "core/rowformat.h"
#include "core/sqltext.h"
#include "core/xmltext.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace rowsmith::test {

// Appends value and quotes it as format quotes a value.
inline void appendQuoted(std::string& out, const RowFormat& format, std::string_view value) {
    std::string scratch;
    const std::size_t from = out.size();
    out += value;
    format.quoteValue(out, from, scratch);
}

// Appends one row with these values, one per column.
inline void appendRow(std::string& out, const RowFormat& format,
                      std::span<const std::string> values) {
    out += format.rowStart;
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += format.valueStarts[i];
        appendQuoted(out, format, values[i]);
        out += format.valueEnd;
    }
    out += format.rowEnd;
}

// Appends a string literal: the value between apostrophes, with every apostrophe and every
// backslash doubled.
inline void appendSqlString(std::string& out, std::string_view value) {
    out += '\'';
    appendQuoted(out, sqlRowFormat({}, {}), value);
    out += '\'';
}

// Appends a value for use between the double quotes of an attribute.
inline void appendXmlAttributeValue(std::string& out, std::string_view value) {
    appendQuoted(out, xmlRowFormat({}, {}), value);
}

} // namespace rowsmith::test
