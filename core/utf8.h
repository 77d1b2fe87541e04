#pragma once

// UTF-8 as Unicode defines it well-formed: the shortest form of a code point up to U+10FFFF that
// is not a surrogate. Any other byte is a bad byte, and a repaired text holds U+FFFD for each.

#include <cstddef>
#include <string>
#include <string_view>

namespace rowsmith {

inline constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// The length (1 to 4) of the well-formed sequence that begins at text[i], or 0 when the byte there
// begins none. i must lie inside text.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);

// The offset of the first bad byte of text, or npos when text is well-formed throughout. Runs of
// ASCII are skipped eight bytes at a time.
std::size_t firstBadUtf8Byte(std::string_view text);

// text with every bad byte replaced by U+FFFD, one for each: a sequence cut short gives one per
// byte it has.
std::string repairUtf8(std::string_view text);

} // namespace rowsmith
