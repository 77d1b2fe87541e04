/*
 * Appends one row: each value is appended raw, then quoted in place from its start, between its
 * column's start and valueEnd; values must not outnumber valueStarts.
 */
#include "core/rowformat.h"

namespace rowsmith {

void appendRow(std::string& out, const RowFormat& format, std::span<const std::string> values) {
    std::string scratch;
    out += format.rowStart;
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += format.valueStarts[i];
        const std::size_t from = out.size();
        out += values[i];
        format.quoteValue(out, from, scratch);
        out += format.valueEnd;
    }
    out += format.rowEnd;
}

} // namespace rowsmith
