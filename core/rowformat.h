#pragma once

// The text of an export around its values. An SQL script and an XML document differ only in these
// pieces and in how a value is quoted; one row engine builds both.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rowsmith {

struct RowFormat {
    std::string opening;
    std::string rowStart;
    // One per column: what stands before its value.
    std::vector<std::string> valueStarts;
    std::string valueEnd;
    std::string rowEnd;
    std::string closing;
    // Rewrites the bytes of out from `from` on, a value just appended as it is, into the form it
    // takes between valueStart and valueEnd; scratch is room for a copy, kept for reuse.
    void (*quoteValue)(std::string& out, std::size_t from, std::string& scratch);
    // True when quoteValue leaves a value as it is. It judges every byte on its own, so a text
    // made only of plain pieces is plain.
    bool (*isPlainValue)(std::string_view value);
};

} // namespace rowsmith
