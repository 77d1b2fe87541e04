// Fuzz target "wordlist": parseWordList of any bytes agrees with a plain line splitter that follows
// the line rules of core/wordlists.h, and repairWordListUtf8 agrees with a plain decoder: its
// output is well-formed UTF-8, equals the input when that is well-formed, and holds one U+FFFD for
// each bad byte, whose first one it finds on the right line. The input is the file's bytes.
#include "core/wordlists.h"
#include "fuzz/fuzzcheck.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

using rowsmith::fuzz::propertyFailed;
using rowsmith::fuzz::quoted;

constexpr std::string_view target = "wordlist";

// The words of bytes: a line ends at CR, LF or NUL (so CR LF ends one line and an empty one); a
// line that is empty or holds only spaces is skipped; every other line is a word as it stands.
std::vector<std::string> expectedWords(std::string_view bytes) {
    std::vector<std::string> words;
    std::string line;
    const auto endLine = [&] {
        if (line.find_first_not_of(' ') != std::string::npos)
            words.push_back(line);
        line.clear();
    };
    for (const char c : bytes) {
        if (c == '\r' || c == '\n' || c == '\0')
            endLine();
        else
            line += c;
    }
    endLine();
    return words;
}

// The length of the well-formed UTF-8 sequence at i, decoded the long way (the code point, then
// its range), or 0 for a bad byte.
std::size_t sequenceLength(std::string_view bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80)
        return 1;
    const std::size_t length = lead >= 0xF8   ? 0
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 0;
    if (length == 0 || bytes.size() - i < length)
        return 0;
    std::uint32_t codePoint = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        codePoint = codePoint << 6 | (next & 0x3Fu);
    }
    const std::uint32_t smallest = length == 4 ? 0x10000 : length == 3 ? 0x800 : 0x80;
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint >= smallest && codePoint <= 0x10FFFF && !surrogate ? length : 0;
}

struct Repair {
    std::string text;
    std::size_t badBytes = 0;
    std::optional<std::size_t> firstBadLine;
};

// bytes with U+FFFD for each bad byte, and the line of the first: one more than the line ends
// before it, a CR LF counting once.
Repair expectedRepair(std::string_view bytes) {
    Repair repair;
    std::size_t line = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = sequenceLength(bytes, i);
        if (length == 0) {
            repair.text += "\xEF\xBF\xBD";
            ++repair.badBytes;
            if (!repair.firstBadLine)
                repair.firstBadLine = line;
            ++i;
            continue;
        }
        const char c = bytes[i];
        if (c == '\r' || c == '\0' || (c == '\n' && (i == 0 || bytes[i - 1] != '\r')))
            ++line;
        repair.text.append(bytes.substr(i, length));
        i += length;
    }
    return repair;
}

bool isWellFormed(std::string_view bytes) {
    for (std::size_t i = 0, length = 0; i < bytes.size(); i += length) {
        length = sequenceLength(bytes, i);
        if (length == 0)
            return false;
    }
    return true;
}

std::size_t replacementCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("\xEF\xBF\xBD"); at != std::string_view::npos;
         at = text.find("\xEF\xBF\xBD", at + 3))
        ++count;
    return count;
}

void checkRepair(const std::string& bytes) {
    const auto fail = [&](const std::string& what) {
        propertyFailed(target, "repairWordListUtf8: " + what + " for the bytes " + quoted(bytes));
    };
    const Repair expected = expectedRepair(bytes);
    std::string repaired = bytes;
    const std::optional<std::size_t> firstBadLine = rowsmith::repairWordListUtf8(repaired);
    if (!isWellFormed(repaired))
        fail("the output " + quoted(repaired) + " is not well-formed");
    if (expected.badBytes == 0 && (repaired != bytes || firstBadLine))
        fail("well-formed input changed or reported");
    if (replacementCount(repaired) != replacementCount(bytes) + expected.badBytes)
        fail("the output " + quoted(repaired) + " does not hold one U+FFFD per bad byte");
    if (repaired != expected.text)
        fail("the output is " + quoted(repaired) + ", expected " + quoted(expected.text));
    if (firstBadLine != expected.firstBadLine)
        fail("the first bad line is " + std::to_string(firstBadLine.value_or(0)) + ", expected " +
             std::to_string(expected.firstBadLine.value_or(0)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> expected = expectedWords(bytes);
    rowsmith::WordList list = rowsmith::parseWordList(bytes);

    const auto fail = [&](const std::string& what) {
        propertyFailed(target, what + " for the bytes " + quoted(bytes));
    };
    if (list.count() < 0 || static_cast<std::size_t>(list.count()) != expected.size())
        fail("count() is " + std::to_string(list.count()) + ", expected " +
             std::to_string(expected.size()));
    std::size_t longest = 0;
    std::size_t total = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int index = static_cast<int>(i);
        if (list.item(index) != expected[i])
            fail("word " + std::to_string(i) + " is " + quoted(list.item(index)) + ", expected " +
                 quoted(expected[i]));
        longest = std::max(longest, expected[i].size());
        total += expected[i].size();
    }
    if (list.longestLength() != longest)
        fail("longestLength() is " + std::to_string(list.longestLength()) + ", expected " +
             std::to_string(longest));
    if (list.allBytes().size() != total)
        fail("allBytes() holds " + std::to_string(list.allBytes().size()) + " bytes, expected " +
             std::to_string(total));

    list.clear();
    if (list.count() != 0 || list.longestLength() != 0 || !list.allBytes().empty())
        fail("clear() leaves words behind");
    checkRepair(bytes);
    return 0;
}
