#pragma once

// "Number range" and "Random price": a random value between the bounds typed into "From:" and
// "To:". Both share their widgets and state record and differ in how they draw and write a value.

#include "core/numbers.h"
#include "core/parsedtext.h"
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
    FieldText fromText{fromField};
    FieldText toText{toField};
    // The bounds as last read from the fields, as whole numbers and as decimals.
    ParsedText<std::int64_t, parseInteger> fromInteger;
    ParsedText<std::int64_t, parseInteger> toInteger;
    ParsedText<double, parseDecimal> fromDecimal;
    ParsedText<double, parseDecimal> toDecimal;
};

std::string numberRangeGenerator(ColumnObject& column, std::string_view message);
std::string randomPriceGenerator(ColumnObject& column, std::string_view message);

} // namespace rowsmith
