#include "core/utf8.h"

#include <cstdint>
#include <cstring>

namespace rowsmith {

namespace {

bool isAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// The first offset from i on that does not hold an ASCII byte, or text.size().
std::size_t skipAscii(std::string_view text, std::size_t i) {
    constexpr std::uint64_t highBits = 0x8080808080808080;
    for (std::uint64_t word; i + sizeof word <= text.size(); i += sizeof word) {
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & highBits) != 0)
            break;
    }
    while (i < text.size() && isAscii(text[i]))
        ++i;
    return i;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

} // namespace

std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80)
        return 1;
    // C0 and C1 begin only overlong forms, F5 to FF only code points above U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (text.size() - i < length)
        return 0;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    // The second byte's range is narrower after the leads that could otherwise make an overlong
    // form (E0, F0), a surrogate (ED) or a code point above U+10FFFF (F4).
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!isContinuation(static_cast<unsigned char>(text[i + k])))
            return 0;
    }
    return length;
}

std::size_t firstBadUtf8Byte(std::string_view text) {
    for (std::size_t i = skipAscii(text, 0); i < text.size(); i = skipAscii(text, i)) {
        const std::size_t length = utf8SequenceLength(text, i);
        if (length == 0)
            return i;
        i += length;
    }
    return std::string_view::npos;
}

std::string repairUtf8(std::string_view text) {
    std::string repaired;
    repaired.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t i = firstBadUtf8Byte(text); i != std::string_view::npos;) {
        repaired.append(text.substr(copied, i - copied));
        repaired.append(replacementCharacter);
        copied = i + 1;
        const std::size_t next = firstBadUtf8Byte(text.substr(copied));
        i = next == std::string_view::npos ? next : copied + next;
    }
    repaired.append(text.substr(copied));
    return repaired;
}

} // namespace rowsmith
