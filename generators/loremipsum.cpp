#include "generators/loremipsum.h"

#include "core/memorybudget.h"
#include "core/pulse.h"
#include "core/random.h"
#include "core/wordlists.h"

#include <QLabel>
#include <QLineEdit>

namespace rowsmith {

namespace {

constexpr Placement maxWordsLabelAt{0, 5, 120, 20};
constexpr Placement maxWordsFieldAt{120, 0, 40, 25};

// Texts below this size cannot exhaust memory on their own, so they skip the (slower) check.
constexpr std::uint64_t memoryCheckFrom = std::uint64_t{1} << 20;

// Texts below this size get room for their longest possible words at once, so they never grow.
constexpr std::uint64_t fullRoomBelow = 4096;

// The room a text of n words starts with: for a short text its most bytes; for a longer one room
// for words of average length, and a run of longer ones grows the text as it goes.
std::uint64_t initialRoom(const WordList& words, std::uint64_t n, std::uint64_t most) {
    if (most < fullRoomBelow)
        return most;
    const auto listed = static_cast<std::uint64_t>(words.count());
    const std::uint64_t averageLength = listed == 0 ? 0 : words.totalLength() / listed;
    return n * (averageLength + 1);
}

std::string loremIpsumValue(LoremState& state) {
    // The list is asked for before the field is read, so a missing file is reported whatever
    // the field holds.
    const WordList& words = getWordList(wordlist::randomWords);
    return loremWords(words, state.maxWords(), randomSource());
}

} // namespace

LoremState::LoremState(const ColumnObject& column)
    : maxWordsLabel(widgets.addLabel(column, maxWordsLabelAt, "Maximum of words:")),
      maxWordsField(widgets.addField(column, maxWordsFieldAt, Qt::AlignRight, maxWordsLabel)) {}

std::string loremWords(const WordList& words, std::int32_t count, RandomSource& random) {
    std::string text;
    if (count <= 0)
        return text;
    const auto n = static_cast<std::uint64_t>(count);
    const std::uint64_t most = n * (words.longestLength() + 1);
    if (most >= memoryCheckFrom)
        requireMemoryFor(most);
    text.reserve(initialRoom(words, n, most));
    for (std::int32_t i = 0; i < count; ++i) {
        text += pickWord(words, random);
        text += ' ';
        // A value of millions of words takes seconds: let the export stay responsive.
        pulse();
    }
    text.pop_back();
    return text;
}

std::string loremIpsumGenerator(ColumnObject& column, std::string_view message) {
    return widgetGenerator<LoremState, loremIpsumValue>(column, message);
}

} // namespace rowsmith
