// "Lorem ipsum": exactly as many words from the "randomWords" list as "Maximum of words:" holds,
// separated by single spaces.

#include "core/datatype.h"
#include "core/numbers.h"
#include "core/valuemakers.h"
#include "core/wordlists.h"

#include <array>

namespace rowsmith::datatype {

namespace {

constexpr std::array maxWordsFields{
    AttributeField{
        "Maximum of words:", {0, 5, 120, 20}, {120, 0, 40, 25}, Qt::AlignRight, parseInteger32},
};

constexpr std::array<const WordListFile*, 1> loremLists{&wordlist::randomWords};

ValueMakerPtr makeLoremIpsum(FieldTexts texts, WordLists lists) {
    return loremIpsumMaker(*lists[0], maxWordsFields[0].read<std::int32_t>(texts[0]));
}

} // namespace

extern constinit const DataType loremIpsum{"Lorem ipsum", maxWordsFields, loremLists,
                                           makeLoremIpsum};

} // namespace rowsmith::datatype
