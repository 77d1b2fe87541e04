// Fuzz target "wordlist": parseWordList of any bytes agrees with a plain line splitter that follows
// the line rules of generators/wordlists.h. The input is the file's bytes.
#include "fuzz/fuzzcheck.h"
#include "core/wordlists.h"

#include <algorithm>
#include <climits>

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
        if (list.getItem(index) != expected[i] || list.item(index) != expected[i])
            fail("word " + std::to_string(i) + " is " + quoted(list.getItem(index)) + " / " +
                 quoted(list.item(index)) + ", expected " + quoted(expected[i]));
        longest = std::max(longest, expected[i].size());
        total += expected[i].size();
    }
    for (const int outside : {-1, list.count(), INT_MIN, INT_MAX}) {
        if (!list.getItem(outside).empty())
            fail("getItem(" + std::to_string(outside) + ") is not empty");
    }
    if (list.longestLength() != longest)
        fail("longestLength() is " + std::to_string(list.longestLength()) + ", expected " +
             std::to_string(longest));
    if (list.totalLength() != total)
        fail("totalLength() is " + std::to_string(list.totalLength()) + ", expected " +
             std::to_string(total));

    list.clear();
    if (list.count() != 0 || list.longestLength() != 0 || list.totalLength() != 0 ||
        !list.getItem(0).empty())
        fail("clear() leaves words behind");
    return 0;
}
