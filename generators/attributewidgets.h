#pragma once

// The labels and fields that generators place in a column row's attribute area. Positions are
// offsets from the column object's attribute-area origin.

#include "generators/columnobject.h"
#include "generators/generator.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>
#include <Qt>

class QLabel;
class QLineEdit;
class QWidget;

namespace rowsmith {

struct Placement {
    int dx;
    int dy;
    int width;
    int height;
};

// A generator's attribute widgets with their placements: created in the column's container at its
// origin, moved together, destroyed together with this object.
class AttributeWidgets final {
public:
    AttributeWidgets() = default;
    ~AttributeWidgets();
    AttributeWidgets(const AttributeWidgets&) = delete;
    AttributeWidgets& operator=(const AttributeWidgets&) = delete;

    // A right-aligned static label.
    QLabel* addLabel(const ColumnObject& column, Placement at, const char* text);
    // An empty single-line field without length limit, labelled by label: screen readers name it
    // after the label's text and the column's row number ("From, column 3").
    QLineEdit* addField(const ColumnObject& column, Placement at, Qt::Alignment alignment,
                        QLabel* label);
    // Moves every widget to its place for the column's current origin, keeping its size, and
    // names the fields after the column's row number.
    void moveTo(const ColumnObject& column);

private:
    void place(QWidget* widget, const ColumnObject& column, Placement at);

    // Guarded: a window that goes first takes its widgets with it.
    std::vector<std::pair<QPointer<QWidget>, Placement>> widgets_;
    std::vector<QPointer<QLabel>> fieldLabels_;
};

// Base of the state records of generators that have attribute widgets.
struct WidgetState : GeneratorState {
    AttributeWidgets widgets;
};

// The answer of every generator with attribute widgets to "move" (the widgets go to the new
// origin) and "release" (the state goes, and its widgets with it). The column's state must be a
// WidgetState; other messages are left alone.
void moveOrRelease(ColumnObject& column, std::string_view message);

// The protocol procedure of a generator with attribute widgets: "ctor" stores a State made from the
// column (its constructor creates the widgets), "getContent" answers value(state), "move" and
// "release" are moveOrRelease.
template <class State, auto value>
std::string widgetGenerator(ColumnObject& column, std::string_view message) {
    if (message == message::getContent)
        return value(column.state<State>());
    if (message == message::ctor)
        column.setState(std::make_unique<State>(column));
    else
        moveOrRelease(column, message);
    return {};
}

// The maker factory of a generator with attribute widgets: makeValues of the column's state.
template <class State, ValueMakerPtr (*makeValues)(State&)>
ValueMakerPtr stateMakerFactory(ColumnObject& column) {
    return makeValues(column.state<State>());
}

// "getContent" of a generator with attribute widgets: the first value of a maker made now.
template <class State, ValueMakerPtr (*makeValues)(State&)> std::string firstValueOf(State& state) {
    return firstValue(*makeValues(state));
}

// Watches a field: stale from the start and again after every change of the field's text. Made
// after its field, and gone before it.
class FieldWatch {
public:
    explicit FieldWatch(const QLineEdit* field);
    ~FieldWatch();
    FieldWatch(const FieldWatch&) = delete;
    FieldWatch& operator=(const FieldWatch&) = delete;

protected:
    bool stale() const { return stale_; }
    // The field's text as UTF-8 bytes; no longer stale until the text changes again.
    std::string takeText();

private:
    const QLineEdit* field_;
    QMetaObject::Connection watch_;
    bool stale_ = true;
};

// What read makes of a field's text as UTF-8 bytes, made again only after the text changed: an
// export reads the same unchanged fields for every row it builds.
template <class Value, Value (*read)(std::string_view)> class FieldValue final : FieldWatch {
public:
    using FieldWatch::FieldWatch;

    // The reference stays valid until the text changes and the value is asked for again.
    const Value& operator()() {
        if (stale())
            value_ = read(takeText());
        return value_;
    }

private:
    Value value_{};
};

inline std::string copyOf(std::string_view text) {
    return std::string(text);
}

// A field's text itself.
using FieldText = FieldValue<std::string, copyOf>;

} // namespace rowsmith
