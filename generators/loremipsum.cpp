#include "generators/loremipsum.h"

#include "core/valuemakers.h"
#include "core/wordlists.h"

#include <QLabel>
#include <QLineEdit>

namespace rowsmith {

namespace {

constexpr Placement maxWordsLabelAt{0, 5, 120, 20};
constexpr Placement maxWordsFieldAt{120, 0, 40, 25};

ValueMakerPtr loremIpsumMakerOf(LoremState& state) {
    // The list is asked for before the field is read, so a missing file is reported whatever
    // the field holds.
    const WordList& words = getWordList(wordlist::randomWords);
    return loremIpsumMaker(words, state.maxWords());
}

} // namespace

LoremState::LoremState(const ColumnObject& column)
    : maxWordsLabel(widgets.addLabel(column, maxWordsLabelAt, "Maximum of words:")),
      maxWordsField(widgets.addField(column, maxWordsFieldAt, Qt::AlignRight, maxWordsLabel)) {}

std::string loremIpsumGenerator(ColumnObject& column, std::string_view message) {
    return widgetGenerator<LoremState, firstValueOf<LoremState, loremIpsumMakerOf>>(column,
                                                                                    message);
}

ValueMakerPtr loremIpsumMakerFactory(ColumnObject& column) {
    return stateMakerFactory<LoremState, loremIpsumMakerOf>(column);
}

} // namespace rowsmith
