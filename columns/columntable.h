#pragma once

// The column editor of the main window: one row per database column (delete button, name field,
// type list, and the attribute area filled by the row's generator) in a scrolling area, plus the
// quantity and table-name fields below it.

#include "columns/typetable.h"
#include "core/tabledescription.h"
#include "engine/exportjob.h"
#include "generators/columnobject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFont>
#include <QMetaObject>
#include <QPointer>
#include <QRect>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace rowsmith {

inline constexpr int rowHeight = 25;
inline constexpr int attributeLeft = 265;

// Attached to a row's delete button and type list: what a widget event on it means.
struct ActionTag {
    std::string action;
    ColumnObject* column;
};

struct ColumnRow {
    std::unique_ptr<ColumnObject> column;
    QLineEdit* nameField = nullptr;
    QPushButton* deleteButton = nullptr;
    QComboBox* typeList = nullptr;
    // Never shown: names the type list for screen readers, which on Linux take a drop-down list's
    // name from its label and read its selected entry as its own name.
    QLabel* typeLabel = nullptr;
    ActionTag deleteTag;
    ActionTag typeTag;
};

class ColumnTable final {
public:
    ColumnTable(QWidget* window, QRect rect, TypeTable types = standardTypes());
    ~ColumnTable();
    ColumnTable(const ColumnTable&) = delete;
    ColumnTable& operator=(const ColumnTable&) = delete;

    // Appends a row of type "Number range"; 0 and an error box when 255 rows exist, 0 while busy.
    int addColumn();
    // Removes every row and adds a fresh first one; 0 while busy.
    int flushColumns();
    // The table as it stands: its table name and quantity, and each row's name, type and attribute
    // field texts, exactly as typed. A column of a type of its own (a test's) has no type and no
    // texts.
    TableDescription description() const;
    // Replaces the rows, the quantity and the table name by those of description: every column is
    // added as addColumn adds it, its type chosen as in its type list, then its name and field
    // texts set exactly as they stand, whatever the typing rules of the fields (so the quantity
    // "12abc" is shown as the file holds it, and the exports read it by their rules). No column
    // leaves no row. 1 when done; 0 while busy, and for more than 255 columns, a type that the
    // type list lacks or a wrong count of field texts, which change nothing.
    int openDescription(const TableDescription& description);
    // Moves every row to the top its position gives it.
    int relayout();
    QScrollArea* scrollingArea() const { return scrollingArea_; }
    // Acts on widgets that carry an action tag; every other widget is ignored. While busy, a type
    // list shows its column's type again and a delete button does nothing.
    int onWidgetEvent(QWidget* widget);
    // The job of an export as the table stands: its fields, and a value maker from every column
    // (which asks for its word lists now, in column order) when there is a row to make. Its seed
    // is the one setExportSeed set, else one that differs from run to run.
    ExportJob exportJob(ExportFormat format) const;
    // For tests: the seed of every export's job; none, a fresh seed each time.
    void setExportSeed(std::optional<std::uint64_t> seed) { exportSeed_ = seed; }

    // Busy while an export reads the table, on whatever thread it builds: the rows and fields are
    // disabled, and every change of the rows is refused, whatever route it takes. Leaving the
    // busy state enables them again and gives the focus back to the widget that had it.
    void setBusy(bool busy);
    bool busy() const { return busy_; }
    // Called on every change of the busy state, so that the commands that change the table follow.
    void setBusyHandler(std::function<void(bool busy)> handler) {
        busyHandler_ = std::move(handler);
    }

    QLineEdit* quantityField() const { return quantityField_; }
    QLineEdit* tableNameField() const { return tableNameField_; }
    const std::vector<std::unique_ptr<ColumnRow>>& rows() const { return rows_; }
    const QFont& deleteButtonFont() const { return deleteFont_; }
    const QString& deleteButtonText() const { return deleteText_; }

private:
    using RowList = std::vector<std::unique_ptr<ColumnRow>>;

    QLabel* createHeader(QWidget* window, int left, int top, int width, const char* text);
    // The type index of every column of description, or nothing when one can't be shown.
    std::optional<std::vector<int>> typeIndexesOf(const TableDescription& description) const;
    void removeRows();
    void destroyRowWidgets(ColumnRow& row);
    // A disabled field takes no keys, but a screen reader's editable-text interface still writes
    // into it: while busy, every field puts its text back at once.
    void keepFieldTexts();
    void releaseFieldTexts();
    // A focused delete button hands the focus to the delete button of the row that takes the
    // deleted row's place, else of the row above; with no row left, to the quantity field.
    void keepFocusOfDeleteButton(RowList::const_iterator deleted);
    // Tab follows reading order: the rows top to bottom, each from its delete button to its last
    // attribute field, then the quantity and table-name fields.
    void orderTabChain();
    void setInnerHeight();

    TypeTable types_;
    QScrollArea* scrollingArea_ = nullptr;
    QWidget* inner_ = nullptr;
    QLineEdit* quantityField_ = nullptr;
    QLineEdit* tableNameField_ = nullptr;
    QFont deleteFont_;
    QString deleteText_;
    RowList rows_;
    bool busy_ = false;
    std::function<void(bool busy)> busyHandler_;
    QPointer<QWidget> focusBeforeBusy_;
    std::vector<QMetaObject::Connection> fieldKeepers_;
    std::optional<std::uint64_t> exportSeed_;
};

} // namespace rowsmith
