/*
 * Builds the "From:" and "To:" labels and fields of the two range types and turns their texts into
 * value makers. Each type pairs the shared RangeState with its own maker function. Its generator
 * passes protocol messages to widgetGenerator along with firstValueOf over that function. Its
 * maker factory passes the column to stateMakerFactory with the same function, so a "getContent"
 * answer and an export read the fields the same way.
 */
#include "generators/rangegenerators.h"

#include "core/numbers.h"
#include "core/valuemakers.h"

#include <QLabel>
#include <QLineEdit>

namespace rowsmith {

namespace {

constexpr Placement fromLabelAt{0, 5, 40, 20};
constexpr Placement fromFieldAt{40, 0, 40, 25};
constexpr Placement toLabelAt{80, 5, 40, 20};
constexpr Placement toFieldAt{120, 0, 40, 25};

// Reads both bounds as 64-bit whole numbers, From before To, and hands them to numberRangeMaker as
// read.
ValueMakerPtr numberRangeMakerOf(RangeState& state) {
    const auto from = state.fromInteger();
    const auto to = state.toInteger();
    return numberRangeMaker(from, to);
}

// Reads the same two fields as doubles, the To bound first.
ValueMakerPtr randomPriceMakerOf(RangeState& state) {
    const double to = state.toDecimal();
    const double from = state.fromDecimal();
    return randomPriceMaker(from, to);
}

} // namespace

// Members are initialised in declaration order, and each field is created with the label just
// before it. So fromLabel and toLabel must stay declared ahead of their fields, or the fields
// would receive pointers that are not yet set.
RangeState::RangeState(const ColumnObject& column)
    : fromLabel(widgets.addLabel(column, fromLabelAt, "From:")),
      fromField(widgets.addField(column, fromFieldAt, Qt::AlignRight, fromLabel)),
      toLabel(widgets.addLabel(column, toLabelAt, "To:")),
      toField(widgets.addField(column, toFieldAt, Qt::AlignRight, toLabel)) {}

std::string numberRangeGenerator(ColumnObject& column, std::string_view message) {
    return widgetGenerator<RangeState, firstValueOf<RangeState, numberRangeMakerOf>>(column,
                                                                                     message);
}

std::string randomPriceGenerator(ColumnObject& column, std::string_view message) {
    return widgetGenerator<RangeState, firstValueOf<RangeState, randomPriceMakerOf>>(column,
                                                                                     message);
}

ValueMakerPtr numberRangeMakerFactory(ColumnObject& column) {
    return stateMakerFactory<RangeState, numberRangeMakerOf>(column);
}

ValueMakerPtr randomPriceMakerFactory(ColumnObject& column) {
    return stateMakerFactory<RangeState, randomPriceMakerOf>(column);
}

} // namespace rowsmith
