#pragma once

// The labels and fields that generators place in a column row's attribute area. Positions are
// offsets from the column object's attribute-area origin.

#include "core/datatype.h"

#include <utility>
#include <vector>

#include <QPointer>
#include <Qt>

class QLabel;
class QLineEdit;
class QWidget;

namespace rowsmith {

class ColumnObject;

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

} // namespace rowsmith
