/*
 * Implements the counter and free-text generators by passing state types and value functions to
 * the shared templates widgetGenerator and stateMakerFactory. Both counters are one template with
 * step 1 or -1. Values for "getContent" come from CounterState::current; an "exported" message
 * clears started, so the next value starts again from the start field. An export's maker is built
 * from the start value alone and never reads current.
 */
#include "generators/countergenerators.h"

#include "core/valuemakers.h"

#include <algorithm>
#include <limits>

#include <QLabel>
#include <QLineEdit>

namespace rowsmith {

namespace {

// Each Placement is an offset, then a width and a height. A label spans 5 to 25 and a field 0 to
// 25, so their bottom edges line up.
constexpr Placement startLabelAt{0, 5, 120, 20};
constexpr Placement startFieldAt{120, 0, 50, 25};
constexpr Placement contentLabelAt{0, 5, 120, 20};
constexpr Placement contentFieldAt{120, 0, 200, 25};

template <std::int32_t step> ValueMakerPtr counterMakerOf(CounterState& state) {
    return counterMaker(state.start(), step);
}

// The first value of a counter maker from the current value, which then steps on.
template <std::int32_t step> std::string counterValue(CounterState& state) {
    // The start field is read only on the first value after a reset. Later edits to the field take
    // effect only after the next "exported".
    if (!state.started) {
        state.current = state.start();
        state.started = true;
    }
    // The value comes from a maker started at current, so it has the maker's text. Example: start
    // 5 with step -1 returns the maker's first value from 5 and leaves current at 4.
    const ValueMakerPtr maker = counterMaker(state.current, step);
    state.current = stepCounter(state.current, step);
    return firstValue(*maker);
}

ValueMakerPtr freeDefinableMakerOf(TextState& state) {
    return fixedTextMaker(state.contentText());
}

template <std::int32_t step>
std::string counterGenerator(ColumnObject& column, std::string_view message) {
    // started is cleared before the message is handed on.
    if (message == message::exported)
        column.state<CounterState>().started = false;
    return widgetGenerator<CounterState, counterValue<step>>(column, message);
}

} // namespace

CounterState::CounterState(const ColumnObject& column)
    : startLabel(widgets.addLabel(column, startLabelAt, "Start from:")),
      startField(widgets.addField(column, startFieldAt, Qt::AlignLeft, startLabel)) {}

TextState::TextState(const ColumnObject& column)
    : contentLabel(widgets.addLabel(column, contentLabelAt, "Content:")),
      contentField(widgets.addField(column, contentFieldAt, Qt::AlignLeft, contentLabel)) {}

std::int32_t stepCounter(std::int32_t current, std::int32_t step) {
    // The addition is done in uint32 to avoid signed overflow. Example: INT32_MAX with step 1
    // gives INT32_MIN, and INT32_MIN with step -1 gives INT32_MAX.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(current) +
                                     static_cast<std::uint32_t>(step));
}

std::string incrementalGenerator(ColumnObject& column, std::string_view message) {
    return counterGenerator<1>(column, message);
}

std::string decrementalGenerator(ColumnObject& column, std::string_view message) {
    return counterGenerator<-1>(column, message);
}

std::string freeDefinableGenerator(ColumnObject& column, std::string_view message) {
    return widgetGenerator<TextState, firstValueOf<TextState, freeDefinableMakerOf>>(column,
                                                                                     message);
}

ValueMakerPtr incrementalMakerFactory(ColumnObject& column) {
    return stateMakerFactory<CounterState, counterMakerOf<1>>(column);
}

ValueMakerPtr decrementalMakerFactory(ColumnObject& column) {
    return stateMakerFactory<CounterState, counterMakerOf<-1>>(column);
}

ValueMakerPtr freeDefinableMakerFactory(ColumnObject& column) {
    return stateMakerFactory<TextState, freeDefinableMakerOf>(column);
}

} // namespace rowsmith
