// "Number range" and "Random price": a random value between the bounds typed into "From:" and
// "To:". Both show the same fields and differ in how they read them and draw and write a value.

#include "core/datatype.h"
#include "core/numbers.h"
#include "core/valuemakers.h"

#include <array>

namespace rowsmith::datatype {

namespace {

constexpr Placement fromLabelAt{0, 5, 40, 20};
constexpr Placement fromFieldAt{40, 0, 40, 25};
constexpr Placement toLabelAt{80, 5, 40, 20};
constexpr Placement toFieldAt{120, 0, 40, 25};

// The bounds read by parse, From first.
template <auto parse>
constexpr std::array boundFields{
    AttributeField{"From:", fromLabelAt, fromFieldAt, Qt::AlignRight, parse},
    AttributeField{"To:", toLabelAt, toFieldAt, Qt::AlignRight, parse},
};

ValueMakerPtr makeNumberRange(FieldTexts texts, WordLists) {
    const auto& [from, to] = boundFields<parseInteger>;
    return numberRangeMaker(from.read<std::int64_t>(texts[0]), to.read<std::int64_t>(texts[1]));
}

ValueMakerPtr makeRandomPrice(FieldTexts texts, WordLists) {
    const auto& [from, to] = boundFields<parseDecimal>;
    return randomPriceMaker(from.read<double>(texts[0]), to.read<double>(texts[1]));
}

} // namespace

extern constinit const DataType numberRange{
    "Number range", boundFields<parseInteger>, {}, makeNumberRange};
extern constinit const DataType randomPrice{
    "Random price", boundFields<parseDecimal>, {}, makeRandomPrice};

} // namespace rowsmith::datatype
