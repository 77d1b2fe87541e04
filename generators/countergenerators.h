#pragma once

// "Incremental" and "Decremental" count by one per value from the number typed into "Start from:"
// and start again from it in every export; "Free definable" repeats the text typed into
// "Content:". The two counters share their widgets and state record and differ in their step.

#include "core/numbers.h"
#include "generators/attributewidgets.h"

#include <cstddef>
#include <cstdint>

class QLabel;
class QLineEdit;

namespace rowsmith {

struct CounterState final : WidgetState {
    explicit CounterState(const ColumnObject& column);
    QLabel* startLabel;
    QLineEdit* startField;
    FieldValue<std::int32_t, parseInteger32> start{startField};
    // false until the first value of an export has read the start value.
    bool started = false;
    // The value the next "getContent" returns.
    std::int32_t current = 0;
};

struct TextState final : WidgetState {
    explicit TextState(const ColumnObject& column);
    QLabel* contentLabel;
    QLineEdit* contentField;
    FieldText contentText{contentField};
};

// The value after current, one step on, wrapping around in 32-bit two's complement.
std::int32_t stepCounter(std::int32_t current, std::int32_t step);

std::string incrementalGenerator(ColumnObject& column, std::string_view message);
std::string decrementalGenerator(ColumnObject& column, std::string_view message);
std::string freeDefinableGenerator(ColumnObject& column, std::string_view message);
// Counters count from their start value in every export, whatever "getContent" handed out before.
ValueMakerPtr incrementalMakerFactory(ColumnObject& column);
ValueMakerPtr decrementalMakerFactory(ColumnObject& column);
ValueMakerPtr freeDefinableMakerFactory(ColumnObject& column);

} // namespace rowsmith
