#pragma once

// "Number range" and "Random price": a random value between the bounds typed into "From:" and
// "To:". Both share their widgets and state record and differ in how they draw and write a value.

#include "core/numbers.h"
#include "generators/attributewidgets.h"

class QLabel;
class QLineEdit;

namespace rowsmith {

// The widgets in the order of their creation.
struct RangeState final : WidgetState {
    explicit RangeState(const ColumnObject& column);
    QLabel* fromLabel;
    QLineEdit* fromField;
    QLabel* toLabel;
    QLineEdit* toField;
    // The bounds as whole numbers and as decimals.
    FieldValue<std::int64_t, parseInteger> fromInteger{fromField};
    FieldValue<std::int64_t, parseInteger> toInteger{toField};
    FieldValue<double, parseDecimal> fromDecimal{fromField};
    FieldValue<double, parseDecimal> toDecimal{toField};
};

std::string numberRangeGenerator(ColumnObject& column, std::string_view message);
std::string randomPriceGenerator(ColumnObject& column, std::string_view message);
ValueMakerPtr numberRangeMakerFactory(ColumnObject& column);
ValueMakerPtr randomPriceMakerFactory(ColumnObject& column);

} // namespace rowsmith
