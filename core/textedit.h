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

// Sixteen bytes of a text in one vector, tested all at once: a comparison such as
// `bytes == '&'` or `bytes < 0x20` gives, byte by byte, -1 where it holds and 0 elsewhere. The
// bytes are signed, so that bytes from 0x80 up are below 0.
using ByteVector = signed char __attribute__((vector_size(16)));

namespace detail {

inline constexpr std::size_t vectorSize = sizeof(ByteVector);

inline ByteVector loadBytes(const void* at) {
    ByteVector bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

template <class Word> Word load(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Every byte of a text shorter than a vector, some of them twice, in one vector; filled up with
// 'a' where the text is shorter than eight bytes.
inline ByteVector shortTextBytes(std::string_view text) {
    const char* at = text.data();
    const std::size_t size = text.size();
    constexpr std::uint64_t fill = 0x6161616161616161; // "aaaaaaaa"
    std::uint64_t words[2] = {fill, fill};
    if (size >= 8) {
        words[0] = load<std::uint64_t>(at);
        words[1] = load<std::uint64_t>(at + size - 8);
    } else if (size >= 4) {
        words[0] = load<std::uint32_t>(at) | std::uint64_t{load<std::uint32_t>(at + size - 4)}
                                                 << 32;
    } else {
        for (std::size_t i = 0; i < size; ++i)
            words[0] = words[0] << 8 | static_cast<unsigned char>(at[i]);
    }
    return loadBytes(words);
}

inline bool anyByteSet(ByteVector bytes) {
    std::uint64_t halves[2];
    std::memcpy(halves, &bytes, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

} // namespace detail

// True when no byte of text is special, so that it can be copied as it stands. hasSpecial takes
// sixteen bytes in a ByteVector and gives a vector that is nonzero where a byte is special; 'a'
// must not be special. Vectors may overlap: a byte looked at twice changes nothing.
template <class HasSpecial> bool isPlain(std::string_view text, HasSpecial hasSpecial) {
    using detail::vectorSize;
    if (text.size() < vectorSize)
        return !detail::anyByteSet(hasSpecial(detail::shortTextBytes(text)));
    ByteVector special = hasSpecial(detail::loadBytes(text.data() + text.size() - vectorSize));
    for (std::size_t i = 0; i + vectorSize < text.size(); i += vectorSize)
        special |= hasSpecial(detail::loadBytes(text.data() + i));
    return !detail::anyByteSet(special);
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

// Rewrites the bytes of out from `from` on with editAt, as appendEdited does, unless isPlainText
// finds nothing to edit (the usual case, which copies nothing); scratch is room for the copy.
template <class IsPlainText, class EditAt>
void editInPlace(std::string& out, std::size_t from, std::string& scratch, IsPlainText isPlainText,
                 EditAt editAt) {
    const std::string_view text = std::string_view(out).substr(from);
    if (isPlainText(text))
        return;
    scratch.assign(text);
    out.resize(from);
    appendEdited(out, scratch, editAt);
}

} // namespace rowsmith
