#pragma once

// "Lorem ipsum": exactly as many words from the "randomWords" list as "Maximum of words:" holds,
// separated by single spaces.

#include "core/numbers.h"
#include "generators/attributewidgets.h"

#include <cstdint>

class QLabel;
class QLineEdit;

namespace rowsmith {

struct LoremState final : WidgetState {
    explicit LoremState(const ColumnObject& column);
    QLabel* maxWordsLabel;
    QLineEdit* maxWordsField;
    FieldValue<std::int32_t, parseInteger32> maxWords{maxWordsField};
};

std::string loremIpsumGenerator(ColumnObject& column, std::string_view message);
ValueMakerPtr loremIpsumMakerFactory(ColumnObject& column);

} // namespace rowsmith
