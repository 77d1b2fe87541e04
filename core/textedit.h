#pragma once

// Rewriting texts into the quoted parts of an export: everything that needs no rewriting is
// copied in runs, so a text without special bytes costs one append.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rowsmith {

// What to do with the bytes at one position of a text: replace its first `length` bytes with
// `replacement`, or, when the replacement is empty, keep them.
struct TextEdit {
    std::string_view replacement;
    std::size_t length = 1;
};

// Eight bytes of a text in one 64-bit word, tested all at once. Each test below is nonzero
// exactly when at least one of the eight bytes passes it.
namespace bytewords {

inline constexpr std::uint64_t ones = 0x0101010101010101;
inline constexpr std::uint64_t highBits = 0x8080808080808080;

// Some byte is 0x80 or above.
constexpr std::uint64_t hasHighByte(std::uint64_t word) {
    return word & highBits;
}

// Some byte is below limit, which is at most 0x80.
constexpr std::uint64_t hasByteBelow(std::uint64_t word, unsigned char limit) {
    return (word - ones * limit) & ~word & highBits;
}

// Some byte equals c.
constexpr std::uint64_t hasByte(std::uint64_t word, char c) {
    return hasByteBelow(word ^ (ones * static_cast<unsigned char>(c)), 1);
}

} // namespace bytewords

namespace detail {

template <class Word> Word load(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Every byte of a text shorter than eight bytes, some of them twice, in one word; filled up with
// 'a' when it is shorter than four.
inline std::uint64_t shortTextWord(std::string_view text) {
    const char* at = text.data();
    const std::size_t size = text.size();
    if (size >= 4)
        return load<std::uint32_t>(at) | std::uint64_t{load<std::uint32_t>(at + size - 4)} << 32;
    std::uint64_t word = bytewords::ones * 'a';
    for (std::size_t i = 0; i < size; ++i)
        word = word << 8 | static_cast<unsigned char>(at[i]);
    return word;
}

} // namespace detail

// True when no byte of text is special, so that it can be copied as it stands. hasSpecial takes
// eight bytes in a word (see bytewords) and is nonzero when one of them is special; 'a' must not
// be special. Words may overlap: a byte looked at twice changes nothing.
template <class HasSpecial> bool isPlain(std::string_view text, HasSpecial hasSpecial) {
    constexpr std::size_t wordSize = sizeof(std::uint64_t);
    if (text.size() < wordSize)
        return hasSpecial(detail::shortTextWord(text)) == 0;
    std::uint64_t special = 0;
    for (std::size_t i = 0; i + wordSize < text.size(); i += wordSize)
        special |= hasSpecial(detail::load<std::uint64_t>(text.data() + i));
    special |= hasSpecial(detail::load<std::uint64_t>(text.data() + text.size() - wordSize));
    return special == 0;
}

// Makes room for size more bytes at the end of out, to be filled with put; returns where it starts.
inline char* appendRoom(std::string& out, std::size_t size) {
    const std::size_t old = out.size();
    out.resize(old + size);
    return out.data() + old;
}

// Copies text to at; returns the position after it.
inline char* put(char* at, std::string_view text) {
    return std::copy(text.begin(), text.end(), at);
}

// Appends text to out, applying editAt(text, i) at every position i it reaches.
template <class EditAt> void appendEdited(std::string& out, std::string_view text, EditAt editAt) {
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size();) {
        const TextEdit edit = editAt(text, i);
        if (!edit.replacement.empty()) {
            out.append(text.substr(copied, i - copied));
            out.append(edit.replacement);
            copied = i + edit.length;
        }
        i += edit.length;
    }
    out.append(text.substr(copied));
}

} // namespace rowsmith
