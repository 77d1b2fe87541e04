/*
 * Creates labels and fields as children of a column's container, each at the column's origin plus
 * its Placement offset, and records every widget with its placement so moveTo can shift them all
 * together. addField makes the field its label's buddy and gives the field an accessible name
 * built from the label's text and the column's row number. The labels of fields are kept so moveTo
 * can rename their fields after the row number changes.
 */
#include "generators/attributewidgets.h"

#include "generators/columnobject.h"

#include <limits>

#include <QLabel>
#include <QLineEdit>

namespace rowsmith {

namespace {

// The label "From:" names its field "From, column 3" in row 3.
void nameAfterLabel(const QLabel& label, int rowNumber) {
    // The label "Content" has no colon and is used as it stands.
    QString text = label.text();
    if (text.endsWith(u':'))
        text.chop(1);
    // Reaches the field through the label's buddy, so setBuddy must come first.
    label.buddy()->setAccessibleName(QStringLiteral("%1, column %2").arg(text).arg(rowNumber));
}

} // namespace

AttributeWidgets::~AttributeWidgets() {
    // A widget its container already destroyed reads as null here, and deleting null does nothing.
    for (auto& [widget, at] : widgets_)
        delete widget.data();
}

QLabel* AttributeWidgets::addLabel(const ColumnObject& column, Placement at, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), column.container());
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    place(label, column, at);
    return label;
}

QLineEdit* AttributeWidgets::addField(const ColumnObject& column, Placement at,
                                      Qt::Alignment alignment, QLabel* label) {
    auto* field = new QLineEdit(column.container());
    // Lifts QLineEdit's default limit of 32767 characters.
    field->setMaxLength(std::numeric_limits<int>::max());
    // Vertical centring is always added to the caller's horizontal alignment.
    field->setAlignment(alignment | Qt::AlignVCenter);
    place(field, column, at);
    label->setBuddy(field);
    nameAfterLabel(*label, column.rowNumber());
    fieldLabels_.emplace_back(label);
    return field;
}

void AttributeWidgets::moveTo(const ColumnObject& column) {
    for (auto& [widget, at] : widgets_)
        widget->move(column.originX() + at.dx, column.originY() + at.dy);
    // A number set with setRowNumber reaches the fields' names here.
    for (const auto& label : fieldLabels_)
        nameAfterLabel(*label, column.rowNumber());
}

void AttributeWidgets::place(QWidget* widget, const ColumnObject& column, Placement at) {
    widget->setGeometry(column.originX() + at.dx, column.originY() + at.dy, at.width, at.height);
    // A child created after its parent is shown stays hidden until shown.
    widget->show();
    widgets_.emplace_back(widget, at);
}

} // namespace rowsmith
