/*
 * Builds and maintains the column editor: addColumn makes a heap-held row whose widgets sit on one
 * inner widget inside a scroll area, and tags its delete button and type list with an ActionTag
 * that onWidgetEvent reads back from a widget property. Row tops, accessible names and row numbers
 * follow each row's place in rows_; addColumn sets them and relayout renews them after a delete.
 * Changes end by resizing the inner widget and, where widgets change, rebuilding the Tab chain.
 * While busy, the add, flush, open and widget-event paths return early, and every line edit puts
 * back any change to its text.
 */
#include "columns/columntable.h"

#include "core/datatype.h"
#include "core/dialogs.h"
#include "core/numbers.h"
#include "core/random.h"
#include "generators/typeeditor.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVariant>

namespace rowsmith {

namespace {

// Holds a raw pointer to the widget's ActionTag, which lives in the row, so it is cleared on a
// button that outlives its row.
constexpr const char* actionTagProperty = "rowsmithActionTag";
constexpr int innerWidthMargin = 40;
constexpr int scrollStep = 30;

// Scrolls a widget of the scrolling area that Tab or Shift+Tab moved the focus to fully into view.
// Other focus moves, such as a click or a new row taking the focus, leave the view where it is.
class TabScroller final : public QObject {
public:
    explicit TabScroller(QScrollArea* area) : QObject(area), area_(area) {
        // Installed on the application, as focus-in events go to the focused widget itself; being
        // a child of the area, it goes with the area.
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* widget = static_cast<QWidget*>(watched);
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
            area_->widget()->isAncestorOf(widget))
            area_->ensureWidgetVisible(widget);
        return false;
    }

private:
    QScrollArea* area_;
};

// Reading order: top to bottom, then left to right.
bool readsBefore(const QWidget* a, const QWidget* b) {
    // Top edges first: a widget at y 0, x 265 comes before one at y 25, x 0.
    return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
}

// What screen readers say for the row's own widgets, which show no text of their own or the same
// text in every row. A type list speaks its selected entry as its name, so its column is in its
// description.
void nameRowWidgets(const ColumnRow& row, int number) {
    row.deleteButton->setAccessibleName(QStringLiteral("Delete column %1").arg(number));
    row.nameField->setAccessibleName(QStringLiteral("Column %1 name").arg(number));
    // The hidden label is the list's buddy, so its text names the list.
    row.typeLabel->setText(QStringLiteral("Column %1 data type").arg(number));
    row.typeList->setAccessibleDescription(QStringLiteral("Data type, column %1").arg(number));
}

ActionTag* actionTagOf(const QWidget* widget) {
    // No tag property gives a null pointer, which onWidgetEvent treats as untagged.
    return static_cast<ActionTag*>(widget->property(actionTagProperty).value<void*>());
}

void attachActionTag(QWidget* widget, ActionTag& tag) {
    widget->setProperty(actionTagProperty, QVariant::fromValue(static_cast<void*>(&tag)));
}

// "Marlett" draws "r" as a close cross; without it, a cross character of an installed font.
void chooseDeleteGlyph(QFont& font, QString& text) {
    font = QFont(QStringLiteral("Marlett"), 11);
    // QFontInfo reports the family actually matched, so a missing Marlett gives another name.
    if (QFontInfo(font).family() == QLatin1String("Marlett")) {
        text = QStringLiteral("r");
        return;
    }
    font = QFont(QApplication::font().family(), 11);
    const QChar cross(0x2715);
    // The first character when the application font has it, else the second.
    text = QFontMetrics(font).inFont(cross) ? QString(cross) : QString(QChar(0x00D7));
}

} // namespace

ColumnTable::ColumnTable(QWidget* window, QRect rect, TypeTable types) : types_(types) {
    const int x = rect.x();
    const int y = rect.y();
    const int w = rect.width();
    const int h = rect.height();

    scrollingArea_ = new QScrollArea(window);
    // 20 pixels above for the headers, 35 below for the quantity row: a rect at y 10 with height
    // 400 gives an area starting at 30, 345 tall.
    scrollingArea_->setGeometry(x, y + 20, w, h - 55);
    // The fields inside take the focus; the area itself would be a Tab stop without a mark.
    scrollingArea_->setFocusPolicy(Qt::NoFocus);
    new TabScroller(scrollingArea_);
    scrollingArea_->setFrameStyle(QFrame::Box | QFrame::Plain);
    scrollingArea_->setLineWidth(1);
    // The area never stretches the inner widget; setInnerHeight sizes it from the row count, and
    // the scroll bars follow.
    scrollingArea_->setWidgetResizable(false);
    scrollingArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollingArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollingArea_->verticalScrollBar()->setSingleStep(scrollStep);
    scrollingArea_->horizontalScrollBar()->setSingleStep(scrollStep);
    inner_ = new QWidget;
    inner_->resize(w - innerWidthMargin, 0);
    scrollingArea_->setWidget(inner_);

    createHeader(window, x, y, 25, "-")->setAccessibleName(QStringLiteral("Delete"));
    createHeader(window, 30, y, 80, "Column name");
    createHeader(window, 110, y, 160, "Data type");
    createHeader(window, 270, y, w - 265, "Attributes");

    auto* quantityLabel = new QLabel(QStringLiteral("Quantity:"), window);
    quantityLabel->setGeometry(x, y + h - 25, 60, 20);
    quantityField_ = new QLineEdit(QStringLiteral("100"), window);
    quantityField_->setGeometry(65, y + h - 30, 50, 20);
    quantityField_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Lifts a line edit's default length limit, so long text is kept whole.
    quantityField_->setMaxLength(std::numeric_limits<int>::max());
    quantityField_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), window));

    auto* tableNameLabel = new QLabel(QStringLiteral("Table name:"), window);
    tableNameLabel->setGeometry(125, y + h - 25, 60, 20);
    tableNameField_ = new QLineEdit(QStringLiteral("mytable"), window);
    tableNameField_->setGeometry(195, y + h - 30, 120, 20);
    tableNameField_->setMaxLength(std::numeric_limits<int>::max());

    // Ties each label to its field, as each type label is tied to its list.
    quantityLabel->setBuddy(quantityField_);
    tableNameLabel->setBuddy(tableNameField_);
    for (QLabel* label : {quantityLabel, tableNameLabel})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    chooseDeleteGlyph(deleteFont_, deleteText_);
}

// Rows are not released at shutdown: no generator gets a message, the widgets go with the window.
ColumnTable::~ColumnTable() = default;

QLabel* ColumnTable::createHeader(QWidget* window, int left, int top, int width, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), window);
    label->setGeometry(left, top, width, 20);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setLineWidth(1);
    return label;
}

int ColumnTable::addColumn() {
    if (busy_)
        return 0;
    if (rows_.size() >= maxColumns) {
        showError("Sorry. It is not possible to add more than 255 columns");
        return 0;
    }
    // Each row lives on the heap, so the tags whose addresses go into properties stay put as rows_
    // grows.
    auto& row = *rows_.emplace_back(std::make_unique<ColumnRow>());
    const int n = static_cast<int>(rows_.size());
    // Rows stack rowHeight apart: the third row starts at 50.
    const int top = (n - 1) * rowHeight;

    row.column = std::make_unique<ColumnObject>(types_, inner_, attributeLeft, top, 0, n);

    row.deleteButton = new QPushButton(inner_);
    row.deleteButton->setGeometry(0, top, 25, rowHeight);
    row.nameField = new QLineEdit(QStringLiteral("Column %1").arg(n), inner_);
    row.nameField->setGeometry(25, top, 80, rowHeight);
    row.nameField->setMaxLength(std::numeric_limits<int>::max());
    row.typeList = new QComboBox(inner_);
    row.typeList->setGeometry(105, top, 160, rowHeight);
    row.typeLabel = new QLabel(inner_);
    row.typeLabel->setBuddy(row.typeList);
    row.typeLabel->hide();

    row.deleteButton->setFont(deleteFont_);
    row.deleteButton->setText(deleteText_);
    nameRowWidgets(row, n);

    // Both tags point at the row's own column and die with the row.
    row.deleteTag = {"delete", row.column.get()};
    row.typeTag = {"changeType", row.column.get()};
    attachActionTag(row.deleteButton, row.deleteTag);
    attachActionTag(row.typeList, row.typeTag);

    for (const auto& type : types_)
        row.typeList->addItem(QString::fromUtf8(type.name));
    // Filled and set before the connections below, so building the list sends no changeType event.
    row.typeList->setCurrentIndex(0);

    // Each connection has its widget as context and ends when that widget is deleted.
    QObject::connect(row.deleteButton, &QPushButton::clicked, row.deleteButton,
                     [this, button = row.deleteButton] { onWidgetEvent(button); });
    QObject::connect(row.typeList, &QComboBox::currentIndexChanged, row.typeList,
                     [this, list = row.typeList] { onWidgetEvent(list); });
    QObject::connect(row.nameField, &QLineEdit::textEdited, row.nameField,
                     [this, field = row.nameField] { onWidgetEvent(field); });

    // A child made after its parent is shown stays hidden until shown; the type label stays
    // hidden.
    for (QWidget* widget :
         {static_cast<QWidget*>(row.deleteButton), static_cast<QWidget*>(row.nameField),
          static_cast<QWidget*>(row.typeList)})
        widget->show();

    setInnerHeight();
    orderTabChain();
    return 1;
}

int ColumnTable::flushColumns() {
    if (busy_)
        return 0;
    removeRows();
    return addColumn();
}

TableDescription ColumnTable::description() const {
    TableDescription description{
        tableNameField_->text().toStdString(), quantityField_->text().toStdString(), {}};
    for (const auto& row : rows_) {
        const ColumnObject& column = *row->column;
        ColumnDescription& described = description.columns.emplace_back();
        described.name = row->nameField->text().toStdString();
        described.type = column.dataType();
        // Every registered type is served by the type editor, whose state holds the fields.
        if (described.type)
            described.fieldTexts = column.state<TypeState>().fieldTexts();
    }
    return description;
}

int ColumnTable::openDescription(const TableDescription& description) {
    if (busy_)
        return 0;
    // Everything is checked before removeRows, so a description that can't be shown leaves the
    // table untouched.
    const auto typeIndexes = typeIndexesOf(description);
    if (!typeIndexes)
        return 0;
    removeRows();
    for (std::size_t i = 0; i < description.columns.size(); ++i) {
        const ColumnDescription& described = description.columns[i];
        addColumn();
        const ColumnRow& row = *rows_.back();
        // Through the type list's own signal, as a choice of the user's.
        row.typeList->setCurrentIndex((*typeIndexes)[i]);
        // setText sends textChanged but not textEdited, so the name's connection stays quiet.
        row.nameField->setText(QString::fromStdString(described.name));
        const auto& fields = row.column->state<TypeState>().fields;
        for (std::size_t f = 0; f < fields.size(); ++f)
            fields[f]->setText(QString::fromStdString(described.fieldTexts[f]));
    }
    quantityField_->setText(QString::fromStdString(description.quantity));
    tableNameField_->setText(QString::fromStdString(description.table));
    setInnerHeight();
    orderTabChain();
    return 1;
}

std::optional<std::vector<int>>
ColumnTable::typeIndexesOf(const TableDescription& description) const {
    if (description.columns.size() > static_cast<std::size_t>(maxColumns))
        return std::nullopt;
    std::vector<int> indexes;
    for (const ColumnDescription& column : description.columns) {
        const auto entry = std::ranges::find_if(
            types_, [&](const TypeEntry& type) { return type.type && type.type == column.type; });
        if (entry == types_.end() || column.fieldTexts.size() != column.type->fields.size())
            return std::nullopt;
        indexes.push_back(static_cast<int>(entry - types_.begin()));
    }
    return indexes;
}

int ColumnTable::relayout() {
    // Row i gets top i times rowHeight and number i + 1: after deleting row 2 of 3, the last row
    // moves from 50 to 25 as column 2.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        auto& row = *rows_[i];
        const int top = static_cast<int>(i) * rowHeight;
        nameRowWidgets(row, static_cast<int>(i) + 1);
        row.column->setRowNumber(static_cast<int>(i) + 1);
        row.column->move(attributeLeft, top);
        row.typeList->move(row.typeList->x(), top);
        row.deleteButton->move(row.deleteButton->x(), top);
        row.nameField->move(row.nameField->x(), top);
    }
    setInnerHeight();
    return 0;
}

int ColumnTable::onWidgetEvent(QWidget* widget) {
    const ActionTag* tag = actionTagOf(widget);
    // Untagged widgets, including a delete button being destroyed, are ignored.
    if (!tag)
        return 0;
    if (busy_) {
        if (tag->action == "changeType") {
            // Blocked, so putting the old index back does not re-enter here.
            const QSignalBlocker quiet(widget);
            static_cast<QComboBox*>(widget)->setCurrentIndex(tag->column->typeIndex());
        }
        return 0;
    }
    if (tag->action == "changeType") {
        // The Tab chain is rebuilt only when changeType returns true.
        if (tag->column->changeType(static_cast<QComboBox*>(widget)->currentIndex()))
            orderTabChain();
        return 0;
    }
    if (tag->action == "delete") {
        const auto found = std::find_if(rows_.begin(), rows_.end(), [widget](const auto& row) {
            return row->deleteButton == widget;
        });
        if (found == rows_.end())
            return 0;
        auto& row = **found;
        // Runs first, while the button still has the focus and its neighbours exist: it compares
        // the focus widget with the button and steps by iterator.
        keepFocusOfDeleteButton(found);
        // The button is the sender of the click being handled: it goes once control returns
        // to the event loop, and hidden until then so that it takes no further click.
        destroyRowWidgets(row);
        // Released before erase destroys the column together with both tags.
        row.column->release();
        rows_.erase(found);
        // Later rows move up and take new numbers.
        relayout();
    }
    return 0;
}

ExportJob ColumnTable::exportJob(ExportFormat format) const {
    ExportJob job;
    job.rowCount = parseInteger32(quantityField_->text().toStdString());
    job.tableName = tableNameField_->text().toStdString();
    for (const auto& row : rows_)
        job.columnNames.push_back(row->nameField->text().toStdString());
    if (job.rowCount > 0) {
        for (const auto& row : rows_)
            job.makers.push_back(row->column->valueMaker());
    }
    job.format = format;
    job.seed = exportSeed_ ? *exportSeed_ : timeVaryingSeed();
    return job;
}

void ColumnTable::setBusy(bool busy) {
    // A repeated state returns early, so the focus and the keepers are saved once.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        focusBeforeBusy_ = quantityField_->window()->focusWidget();
    if (busy)
        keepFieldTexts();
    else
        releaseFieldTexts();
    for (QWidget* widget :
         {inner_, static_cast<QWidget*>(quantityField_), static_cast<QWidget*>(tableNameField_)})
        widget->setEnabled(!busy);
    if (busyHandler_)
        busyHandler_(busy);
    // Last, once the widgets are enabled again; as a QPointer, it is null when its widget was
    // deleted meanwhile.
    if (!busy && focusBeforeBusy_)
        focusBeforeBusy_->setFocus();
}

void ColumnTable::keepFieldTexts() {
    // Every line edit under the inner widget at any depth, plus the two outside it.
    QList<QLineEdit*> fields = inner_->findChildren<QLineEdit*>();
    fields << quantityField_ << tableNameField_;
    for (QLineEdit* field : fields) {
        fieldKeepers_.push_back(
            QObject::connect(field, &QLineEdit::textChanged, field, [field, text = field->text()] {
                const QSignalBlocker quiet(field);
                field->setText(text);
            }));
    }
}

void ColumnTable::releaseFieldTexts() {
    for (const auto& keeper : fieldKeepers_)
        QObject::disconnect(keeper);
    fieldKeepers_.clear();
}

void ColumnTable::removeRows() {
    // Front to back; each column is released before its widgets go and erase destroys it.
    while (!rows_.empty()) {
        auto& row = *rows_.front();
        row.column->release();
        delete row.typeList;
        delete row.deleteButton;
        delete row.nameField;
        delete row.typeLabel;
        rows_.erase(rows_.begin());
    }
}

void ColumnTable::destroyRowWidgets(ColumnRow& row) {
    row.deleteButton->hide();
    // Cleared, so a click reaching the button before deleteLater runs finds no tag, as the tag
    // dies with the row.
    row.deleteButton->setProperty(actionTagProperty, QVariant());
    row.deleteButton->deleteLater();
    delete row.typeList;
    delete row.nameField;
    delete row.typeLabel;
}

void ColumnTable::keepFocusOfDeleteButton(RowList::const_iterator deleted) {
    QPushButton* button = (*deleted)->deleteButton;
    // Only a focused button hands on the focus.
    if (button->window()->focusWidget() != button)
        return;
    // Deleting row 2 of 3 focuses row 3's button, which relayout moves into row 2's place.
    if (std::next(deleted) != rows_.end())
        (*std::next(deleted))->deleteButton->setFocus();
    else if (deleted != rows_.begin())
        (*std::prev(deleted))->deleteButton->setFocus();
    else
        quantityField_->setFocus();
}

void ColumnTable::orderTabChain() {
    std::vector<QWidget*> chain;
    // Direct children only, leaving out hidden ones such as the type labels.
    for (QWidget* child : inner_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden() && (child->focusPolicy() & Qt::TabFocus))
            chain.push_back(child);
    }
    // Stable, so widgets at one position keep their creation order.
    std::ranges::stable_sort(chain, readsBefore);
    chain.push_back(quantityField_);
    chain.push_back(tableNameField_);
    // Links each widget to the next, one chain ending at the table-name field.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void ColumnTable::setInnerHeight() {
    // The width stays as set; four rows make it 100 pixels tall.
    inner_->resize(inner_->width(), static_cast<int>(rows_.size()) * rowHeight);
}

} // namespace rowsmith
