#pragma once

// What the fuzz targets share: splitting an input into texts, and stopping with a readable message
// when a property does not hold (libFuzzer then saves the input as a crash file).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace rowsmith::fuzz {

// The byte that separates the texts of an input, and the byte that, after it, makes it a 0xFF
// inside a text instead.
inline constexpr unsigned char fieldSeparator = 0xFF;
inline constexpr unsigned char separatorEscape = 0xFE;

// The texts of an input: the input cut at every 0xFF, except that 0xFF 0xFE stands for a 0xFF
// inside a text. An input without 0xFF is one text; an empty input is none. Every text can hold
// every byte, empty texts can stand anywhere, and the seed files stay readable.
inline std::vector<std::string> splitFields(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> fields;
    if (size == 0)
        return fields;
    fields.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != fieldSeparator) {
            fields.back() += static_cast<char>(data[i]);
        } else if (i + 1 < size && data[i + 1] == separatorEscape) {
            fields.back() += static_cast<char>(fieldSeparator);
            ++i;
        } else {
            fields.emplace_back();
        }
    }
    return fields;
}

// text as a C string literal, so that a failure message shows every byte.
inline std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        }
    }
    return out + '"';
}

// Reports a property that does not hold and stops the process.
[[noreturn]] inline void propertyFailed(std::string_view target, const std::string& message) {
    std::fprintf(stderr, "\n%.*s: PROPERTY FAILED: %s\n", static_cast<int>(target.size()),
                 target.data(), message.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace rowsmith::fuzz
