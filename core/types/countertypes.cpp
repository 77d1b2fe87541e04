// "Free definable" repeats the text typed into "Content:"; "Incremental" and "Decremental" count
// by one per row from the number typed into "Start from:", from it again in every export. The two
// counters show the same field and differ in their step.

#include "core/datatype.h"
#include "core/numbers.h"
#include "core/valuemakers.h"

#include <array>

namespace rowsmith::datatype {

namespace {

constexpr std::array contentFields{
    AttributeField{"Content:", {0, 5, 120, 20}, {120, 0, 200, 25}, Qt::AlignLeft, fieldText},
};

constexpr std::array startFields{
    AttributeField{"Start from:", {0, 5, 120, 20}, {120, 0, 50, 25}, Qt::AlignLeft, parseInteger32},
};

ValueMakerPtr makeFreeDefinable(FieldTexts texts, WordLists) {
    return fixedTextMaker(contentFields[0].read<std::string>(texts[0]));
}

template <std::int32_t step> ValueMakerPtr makeCounter(FieldTexts texts, WordLists) {
    return counterMaker(startFields[0].read<std::int32_t>(texts[0]), step);
}

} // namespace

extern constinit const DataType freeDefinable{
    "Free definable", contentFields, {}, makeFreeDefinable};
extern constinit const DataType incremental{"Incremental", startFields, {}, makeCounter<1>};
extern constinit const DataType decremental{"Decremental", startFields, {}, makeCounter<-1>};

} // namespace rowsmith::datatype
