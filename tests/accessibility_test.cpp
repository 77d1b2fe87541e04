// The main window from the keyboard and through a screen reader's eyes: the toolbar's shortcuts,
// the names and labels that Qt's accessibility interface reports, the Tab order, and where the
// focus goes when rows come and go.
#include "app/exportcommand.h"
#include "app/exportprogressdialog.h"
#include "app/mainwindow.h"
#include "columns/typetable.h"
#include "core/tabledescription.h"
#include "generators/typeeditor.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/scriptedtypes.h"
#include "tests/support/toolbarclicks.h"
#include "tests/support/widgetfinder.h"

#include <algorithm>
#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::RecordingDialogs;
using enum type::Index;

// These keys are named once because both the shortcut table and the focus tests press them.
constexpr QKeyCombination tab(Qt::Key_Tab);
// Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so this is the combination a
// user's Shift+Tab produces.
constexpr QKeyCombination backtab(Qt::SHIFT | Qt::Key_Backtab);
constexpr QKeyCombination addColumnKey(Qt::CTRL | Qt::Key_N);
constexpr QKeyCombination flushKey(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete);

QString accessibleName(QWidget* widget) {
    // The name a screen reader would speak, which may differ from the widget's visible text.
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// The names of the labels that Qt reports as labelling the widget.
QStringList labelledBy(QWidget* widget) {
    QStringList labels;
    // Each relation comes as a pair of the related interface and the relation flags; only Label
    // relations are asked for, so every entry is a label.
    const auto relations =
        QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label);
    for (const auto& [label, relation] : relations)
        labels << label->text(QAccessible::Name);
    return labels;
}

// Shows the window as the active one, so that it has the keyboard focus as a user's window has.
void activate(QWidget& window) {
    window.show();
    // Without an active window the application has no focus widget, and press would fail its
    // assertion.
    window.activateWindow();
    // A failed ASSERT in a void helper returns only from the helper; the calling test goes on
    // unless it checks for fatal failures.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Presses and releases a key in the focused widget, as a user does.
void press(QKeyCombination key) {
    // Sending the key to the focused widget rather than to the window lets shortcuts be resolved
    // from wherever the focus is, as for a real key press.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key.key(), key.keyboardModifiers());
}

// The attribute fields of a row, left to right, each with the text of its label without the colon.
std::vector<std::pair<QLineEdit*, QString>> attributeFields(const ColumnRow& row) {
    // The labels must match the start of the accessible names that expectNumberedNames checks.
    const ColumnObject& column = *row.column;
    switch (column.typeIndex()) {
    case numberRange:
    case randomPrice: {
        const auto& range = column.state<RangeState>();
        // Both range types keep "From" at index 0 and "To" at index 1.
        return {{range.fields[0], "From"}, {range.fields[1], "To"}};
    }
    case loremIpsum:
        return {{column.state<LoremState>().fields[0], "Maximum of words"}};
    case incremental:
    case decremental:
        return {{column.state<CounterState>().fields[0], "Start from"}};
    case freeDefinable:
        return {{column.state<TextState>().fields[0], "Content"}};
    // Types without attribute widgets, such as city, contribute no fields.
    default:
        return {};
    }
}

// Every widget that takes the focus, in the order a reader reads the window.
std::vector<QWidget*> readingOrder(const ColumnTable& table) {
    std::vector<QWidget*> order;
    for (const auto& row : table.rows()) {
        // Each row's three fixed controls come first, then its attribute fields; the quantity and
        // table-name fields close the order after all rows.
        order.insert(order.end(), {row->deleteButton, row->nameField, row->typeList});
        for (const auto& [field, label] : attributeFields(*row))
            order.push_back(field);
    }
    order.push_back(table.quantityField());
    order.push_back(table.tableNameField());
    return order;
}

// The widgets that the key visits from start until the focus comes back to start.
std::vector<QWidget*> focusChain(QWidget* start, QKeyCombination key) {
    start->setFocus();
    std::vector<QWidget*> chain{start};
    // The 100-step cap ends a chain that never returns to start. A null focus is pushed before the
    // break, so the chain ends in null and fails the comparison. For example, with start A and one
    // other widget B, one press pushes B and the next returns to A, giving {A, B}.
    for (int step = 0; step < 100; ++step) {
        press(key);
        QWidget* focused = QApplication::focusWidget();
        if (focused == start)
            break;
        chain.push_back(focused);
        if (!focused)
            break;
    }
    return chain;
}

bool fullyVisible(QWidget* widget, const QScrollArea* area) {
    // The widget's rectangle is mapped into the viewport's coordinates, and only a rectangle
    // wholly inside the viewport counts, so a partly scrolled-off widget is not visible.
    const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
    return area->viewport()->rect().contains(shown);
}

void clickDeleteButton(const ColumnRow& row) {
    QTest::mouseClick(row.deleteButton, Qt::LeftButton);
    // Processes pending deferred deletions, so the widgets the click scheduled for deletion are
    // gone before the test inspects the table.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- Shortcuts ----------------------------------------------------------------------------------

struct Shortcut {
    const char* label;
    QKeyCombination key;
    const char* toolTip;
};

// Each tooltip is the label followed by the key in parentheses, while the button text keeps the
// bare label.
const Shortcut shortcuts[] = {
    {"Export (SQL)", Qt::CTRL | Qt::Key_E, "Export (SQL) (Ctrl+E)"},
    {"Export (XML)", Qt::CTRL | Qt::SHIFT | Qt::Key_E, "Export (XML) (Ctrl+Shift+E)"},
    {"Add column", addColumnKey, "Add column (Ctrl+N)"},
    {"Flush column list", flushKey, "Flush column list (Ctrl+Shift+Del)"},
    {"About...", QKeyCombination(Qt::Key_F1), "About... (F1)"},
};

// What a command did, as far as the user and the columns can tell: the rows it left, the windows
// it showed and the messages the "Scripted" column received.
struct Outcome {
    std::vector<QString> rowNames;
    std::vector<test::ShownMessage> messages;
    std::vector<SaveRequest> saveRequests;
    std::vector<std::string> protocol;
    // The defaulted comparison covers all four members, so two runs match only if rows, messages,
    // save requests and protocol entries all agree.
    bool operator==(const Outcome&) const = default;
};

// Where the focus is when a shortcut is pressed, in a table whose first row is "Scripted" and
// whose second row is a "Random price".
using FocusPlace = QWidget* (*)(const ColumnTable&);
// The "attribute field" place is the From field of the second row, which the callers set to
// "Random price".
const std::pair<const char*, FocusPlace> focusPlaces[] = {
    {"delete button", [](const ColumnTable& t) -> QWidget* { return t.rows()[0]->deleteButton; }},
    {"name field", [](const ColumnTable& t) -> QWidget* { return t.rows()[0]->nameField; }},
    {"type list", [](const ColumnTable& t) -> QWidget* { return t.rows()[0]->typeList; }},
    {"attribute field",
     [](const ColumnTable& t) -> QWidget* {
         return t.rows()[1]->column->state<RangeState>().fields[0];
     }},
    {"quantity field", [](const ColumnTable& t) -> QWidget* { return t.quantityField(); }},
    {"table-name field", [](const ColumnTable& t) -> QWidget* { return t.tableNameField(); }},
};

// Runs act in a fresh, active window of two rows and a quantity of 2; the save dialog of an
// export is cancelled.
Outcome outcomeOf(const std::function<void(MainWindow&)>& act) {
    RecordingDialogs dialogs;
    dialogs.saveChoices.push_back({});
    // The remembered folder is forgotten, so save requests do not depend on what an earlier run
    // chose.
    forgetRememberedFolder();
    MainWindow window(test::scriptedTypes());
    activate(window);
    ColumnTable& table = window.columnTable();
    table.addColumn();
    table.rows()[1]->typeList->setCurrentIndex(randomPrice);
    table.quantityField()->setText("2");
    // The log is cleared after setup, so messages caused by adding the row and choosing its type
    // are not part of the outcome.
    test::protocolLog().clear();

    act(window);
    // Waits for any export the act started, so its messages and save requests are in the outcome.
    test::waitForExportEnd();

    Outcome outcome{{}, dialogs.messages, dialogs.saveRequests, {}};
    for (const auto& row : table.rows())
        outcome.rowNames.push_back(row->nameField->text());
    for (const auto& entry : test::protocolLog())
        outcome.protocol.push_back(entry.message);
    return outcome;
}

TEST(Shortcuts, RunTheSameCommandAsAClickWhereverTheFocusIs) {
    // Every click must differ from this baseline, and every key press from each of the six focus
    // places must equal its click: five shortcuts give five clicks and thirty presses.
    const Outcome untouched = outcomeOf([](MainWindow&) {});
    for (const Shortcut& shortcut : shortcuts) {
        const Outcome clicked = outcomeOf(
            [&](MainWindow& window) { test::clickToolbarButton(window, shortcut.label); });
        EXPECT_NE(clicked, untouched) << shortcut.label << " does something";
        for (const auto& [place, focus] : focusPlaces) {
            const Outcome pressed = outcomeOf([&](MainWindow& window) {
                focus(window.columnTable())->setFocus();
                press(shortcut.key);
            });
            EXPECT_EQ(pressed, clicked) << shortcut.label << " from the " << place;
        }
    }
}

// "Save table description…" and "Open table description…" have no button: their shortcuts open
// their dialogs, and Shift+F10 the context menu, wherever the focus is, and type nothing.
TEST(Shortcuts, OpenTheDescriptionDialogsAndTheContextMenuWhereverTheFocusIs) {
    for (const auto& [place, focus] : focusPlaces) {
        RecordingDialogs dialogs;
        dialogs.saveChoices.push_back({});
        // Each dialog has one queued answer: an empty choice for saving and an empty path for
        // opening.
        dialogs.openChoices.push_back("");
        MainWindow window(test::scriptedTypes());
        activate(window);
        window.columnTable().addColumn();
        window.columnTable().rows()[1]->typeList->setCurrentIndex(randomPrice);
        QWidget* focused = focus(window.columnTable());
        focused->setFocus();
        const auto* field = qobject_cast<QLineEdit*>(focused);
        const QString text = field ? field->text() : QString();

        press(Qt::CTRL | Qt::Key_S);
        press(Qt::CTRL | Qt::Key_O);
        // Exactly one request each, whichever widget had the focus.
        EXPECT_EQ(dialogs.saveRequests.size(), 1u) << place;
        EXPECT_EQ(dialogs.openRequests.size(), 1u) << place;
        press(Qt::SHIFT | Qt::Key_F10);
        EXPECT_EQ(QApplication::activePopupWidget(), &window.contextMenu()) << place;
        // The menu is closed so that the next place starts without a popup.
        window.contextMenu().close();
        if (field) {
            EXPECT_EQ(field->text(), text) << place;
        }
    }
}

TEST(Shortcuts, ShowInTheToolTipWhileTheLabelStaysAsItIs) {
    // The window is not shown: labels and tooltips are read from the toolbar buttons directly.
    MainWindow window;
    for (const Shortcut& shortcut : shortcuts) {
        QToolButton* button = test::toolbarButton(window, shortcut.label);
        ASSERT_NE(button, nullptr) << shortcut.label;
        EXPECT_EQ(button->text(), shortcut.label);
        EXPECT_EQ(button->toolTip(), shortcut.toolTip);
    }
}

// ---- Names and labels ---------------------------------------------------------------------------

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { activate(window); }
    ColumnTable& table() { return window.columnTable(); }
    const ColumnRow& row(std::size_t i) { return *table().rows().at(i); }
    void addRows(int count) {
        for (int i = 0; i < count; ++i)
            table().addColumn();
    }

    RecordingDialogs dialogs;
    // dialogs is declared before window, so it is constructed first and destroyed last, spanning
    // the window's whole life.
    MainWindow window;
};

// Every control of every row says which column it belongs to, counted from the top.
void expectNumberedNames(const ColumnTable& table) {
    for (std::size_t i = 0; i < table.rows().size(); ++i) {
        const ColumnRow& row = *table.rows()[i];
        // Numbers count from 1 in row order, so they change when a row above is deleted.
        const QString number = QString::number(i + 1);
        EXPECT_EQ(accessibleName(row.deleteButton), "Delete column " + number);
        EXPECT_EQ(accessibleName(row.nameField), "Column " + number + " name");
        // Qt on Linux names a drop-down list by its selected entry and its label by the column.
        EXPECT_EQ(labelledBy(row.typeList), QStringList{"Column " + number + " data type"});
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(row.typeList)->text(QAccessible::Description),
            "Data type, column " + number);
        for (const auto& [field, label] : attributeFields(row))
            EXPECT_EQ(accessibleName(field), label + ", column " + number);
    }
}

TEST_F(MainWindowTest, RowControlsAreNamedAfterTheirColumnAndTheNumbersFollowTheRows) {
    // Five types for five rows: the window starts with one row, and addRows adds four.
    const type::Index types[] = {numberRange, loremIpsum, incremental, freeDefinable, randomPrice};
    addRows(4);
    for (std::size_t i = 0; i < std::size(types); ++i)
        row(i).typeList->setCurrentIndex(types[i]);
    expectNumberedNames(table());

    // Deleting row 1 and then row 0 leaves the former third, fourth and fifth rows (incremental,
    // freeDefinable, randomPrice), now numbered 1 to 3.
    clickDeleteButton(row(1));
    clickDeleteButton(row(0));

    ASSERT_EQ(table().rows().size(), 3u);
    expectNumberedNames(table());
    // The former fifth row's To field is now named for column 3.
    EXPECT_EQ(accessibleName(row(2).column->state<RangeState>().fields[1]), "To, column 3");
    // The visible texts stay as they are.
    EXPECT_EQ(row(2).nameField->text(), "Column 5");
    EXPECT_EQ(row(2).deleteButton->text(), table().deleteButtonText());
}

TEST_F(MainWindowTest, RowsOfAnOpenedDescriptionAreNamedAfterTheirNumbers) {
    const auto type = [](type::Index index) { return dataTypes()[index]; };
    // Four rows are opened, and the call is expected to return 1. Row d is "Incremental" with "7",
    // so its field is the fourth row's "Start from".
    ASSERT_EQ(table().openDescription({"t",
                                       "1",
                                       {{"a", type(loremIpsum), {"3"}},
                                        {"b", type(randomPrice), {"1", "2"}},
                                        {"c", type(city), {}},
                                        {"d", type(incremental), {"7"}}}}),
              1);
    expectNumberedNames(table());
    EXPECT_EQ(accessibleName(row(3).column->state<CounterState>().fields[0]),
              "Start from, column 4");
}

// The context menu speaks its entries by their labels, and their shortcuts as accelerators.
TEST_F(MainWindowTest, TheContextMenuNamesEveryEntry) {
    press(Qt::SHIFT | Qt::Key_F10);
    QMenu& menu = window.contextMenu();
    ASSERT_TRUE(menu.isVisible());
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&menu);
    EXPECT_EQ(shown->role(), QAccessible::PopupMenu);
    EXPECT_EQ(shown->text(QAccessible::Name), "Commands");
    std::vector<std::pair<QString, QString>> entries;
    for (int i = 0; i < shown->childCount(); ++i) {
        QAccessibleInterface* entry = shown->child(i);
        // Only MenuItem children are collected, so separators and other children are left out.
        if (entry->role() == QAccessible::MenuItem)
            entries.emplace_back(entry->text(QAccessible::Name),
                                 entry->text(QAccessible::Accelerator));
    }
    // The description entries end in a single ellipsis character, "About..." in three dots.
    const std::vector<std::pair<QString, QString>> expected{
        {"Export (SQL)", "Ctrl+E"},
        {"Export (XML)", "Ctrl+Shift+E"},
        {"Add column", "Ctrl+N"},
        {"Flush column list", "Ctrl+Shift+Del"},
        {"Open table description\u2026", "Ctrl+O"},
        {"Save table description\u2026", "Ctrl+S"},
        {"About...", "F1"},
    };
    EXPECT_EQ(entries, expected);
    menu.close();
}

TEST_F(MainWindowTest, FieldsAreLabelledByTheLabelsBesideThem) {
    const auto& range = row(0).column->state<RangeState>();
    const std::pair<QWidget*, QString> fields[] = {
        {table().quantityField(), "Quantity:"},
        {table().tableNameField(), "Table name:"},
        {range.fields[0], "From:"},
        {range.fields[1], "To:"},
    };
    for (const auto& [field, label] : fields)
        EXPECT_EQ(labelledBy(field), QStringList{label});
    // The quantity and table-name fields take their labels' texts, colon included, as names,
    // unlike attribute fields, which are named by label and column number.
    EXPECT_EQ(accessibleName(table().quantityField()), "Quantity:");
    EXPECT_EQ(accessibleName(table().tableNameField()), "Table name:");
}

TEST_F(MainWindowTest, TheWindowIsAWindowAndTheDeleteHeaderHasAName) {
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&window);
    EXPECT_EQ(shown->role(), QAccessible::Window);
    EXPECT_EQ(shown->text(QAccessible::Name), window.windowTitle());
    // The delete column's header is found by its position in the window; its visible "-" must be
    // spoken as "Delete".
    auto* header = test::widgetAt<QLabel>(&window, QPoint(17, 40));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), "-");
    EXPECT_EQ(accessibleName(header), "Delete");
}

TEST(ExportProgressWindow, NamesItsProgressBarAfterTheExport) {
    // A zero duration is passed; after rowsDone(1, 10) reports true, a visible QProgressDialog is
    // expected among the top-level widgets.
    ExportProgressDialog progress(QStringLiteral("Exporting SQL..."), std::chrono::milliseconds(0));
    ASSERT_TRUE(progress.rowsDone(1, 10));
    QProgressBar* bar = nullptr;
    // The progress dialog is found among the top-level widgets, and its bar as its child.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            bar = dialog->findChild<QProgressBar*>();
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(accessibleName(bar), "Exporting SQL...");
}

// ---- Tab order ----------------------------------------------------------------------------------

TEST_F(MainWindowTest, OpensWithTheFocusOnTheFirstTabStop) {
    // A new window has one row, so the first tab stop is that row's delete button.
    EXPECT_EQ(QApplication::focusWidget(), row(0).deleteButton);
}

TEST(TabOrder, FollowsReadingOrderAfterEveryChange) {
    // Each change runs in a fresh window. "after adding rows" ends with three rows and "after
    // deleting a row" with two. "after changing types" ends with three, the first moved one entry
    // down its type list by Key_Down. "after a flush" ends with one.
    const std::pair<const char*, std::function<void(ColumnTable&)>> changes[] = {
        {"at start", [](ColumnTable&) {}},
        {"after adding rows",
         [](ColumnTable& table) {
             table.tableNameField()->setFocus();
             press(addColumnKey);
             press(addColumnKey);
         }},
        {"after deleting a row",
         [](ColumnTable& table) {
             table.addColumn();
             table.addColumn();
             clickDeleteButton(*table.rows()[1]);
         }},
        {"after changing types",
         [](ColumnTable& table) {
             table.addColumn();
             table.addColumn();
             table.rows()[0]->typeList->setFocus();
             press(QKeyCombination(Qt::Key_Down));
             table.rows()[1]->typeList->setCurrentIndex(city);
             table.rows()[2]->typeList->setCurrentIndex(incremental);
         }},
        {"after opening a description",
         [](ColumnTable& table) {
             table.openDescription({"t",
                                    "1",
                                    {{"a", dataTypes()[randomPrice], {"1", "2"}},
                                     {"b", dataTypes()[city], {}},
                                     {"c", dataTypes()[freeDefinable], {"x"}}}});
         }},
        {"after a flush",
         [](ColumnTable& table) {
             table.addColumn();
             table.rows()[0]->nameField->setFocus();
             press(flushKey);
         }},
    };
    for (const auto& [when, change] : changes) {
        RecordingDialogs dialogs;
        MainWindow window;
        activate(window);
        change(window.columnTable());

        const std::vector<QWidget*> expected = readingOrder(window.columnTable());
        // The chain must list the widgets of readingOrder in exactly that order before returning
        // to the first.
        EXPECT_EQ(focusChain(expected.front(), tab), expected) << when;
        std::vector<QWidget*> backwards = expected;
        // Shift+Tab visits the same widgets backwards but still starts at the first, so {A, B, C}
        // becomes {A, C, B}.
        std::reverse(backwards.begin() + 1, backwards.end());
        EXPECT_EQ(focusChain(expected.front(), backtab), backwards) << when;
    }
}

TEST_F(MainWindowTest, TheScrollingAreaTakesNoFocusAndTabScrollsTheFieldIntoView) {
    QScrollArea* area = table().scrollingArea();
    EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(area->viewport()->focusPolicy(), Qt::NoFocus);
    // The 29 added rows make 30, and scrolling to the bottom hides the first row.
    addRows(29);
    QScrollBar* scrollBar = area->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
    QWidget* first = row(0).deleteButton;
    ASSERT_FALSE(fullyVisible(first, area));

    table().tableNameField()->setFocus();
    // Tab from the last stop wraps to the first row's delete button, which must then be scrolled
    // into view.
    press(tab);
    ASSERT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(fullyVisible(first, area));

    // Three steps back from the first delete button pass the table-name field and the quantity
    // field, then land on the last row's To field.
    press(backtab);
    press(backtab);
    press(backtab);
    QWidget* last = row(29).column->state<RangeState>().fields[1];
    ASSERT_EQ(QApplication::focusWidget(), last);
    EXPECT_TRUE(fullyVisible(last, area));
}

// ---- Where the focus goes -----------------------------------------------------------------------

struct DeleteCase {
    const char* name;
    int rows;
    int deleted;
    bool byKey;
    // The row whose delete button has the focus afterwards; -1 for the quantity field.
    int focusedRow;
};

TEST(Focus, LeavesADeletedRowForTheRowInItsPlaceElseAboveElseQuantity) {
    // "last row by key" deletes index 2 of 3 rows, and no row takes its place, so the focus goes
    // to row 1's delete button above. Deleting the only row leaves none, so the quantity field
    // takes the focus.
    const DeleteCase cases[] = {
        {"middle row by key", 3, 1, true, 1},  {"middle row by click", 3, 1, false, 1},
        {"first row by key", 3, 0, true, 0},   {"last row by key", 3, 2, true, 1},
        {"last row by click", 2, 1, false, 0}, {"only row by key", 1, 0, true, -1},
    };
    for (const DeleteCase& c : cases) {
        RecordingDialogs dialogs;
        MainWindow window;
        activate(window);
        ColumnTable& table = window.columnTable();
        // The window starts with one row, so rows minus one are added.
        for (int i = 1; i < c.rows; ++i)
            table.addColumn();
        const ColumnRow& deleted = *table.rows()[c.deleted];
        if (c.byKey) {
            deleted.deleteButton->setFocus();
            press(QKeyCombination(Qt::Key_Space));
            // The key path must flush deferred deletions itself; clickDeleteButton does so for the
            // click path.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            clickDeleteButton(deleted);
        }
        ASSERT_EQ(table.rows().size(), static_cast<std::size_t>(c.rows - 1)) << c.name;
        QWidget* expected = c.focusedRow < 0 ? static_cast<QWidget*>(table.quantityField())
                                             : table.rows()[c.focusedRow]->deleteButton;
        EXPECT_EQ(QApplication::focusWidget(), expected) << c.name;
    }
}

TEST_F(MainWindowTest, ADeleteWithTheFocusElsewhereLeavesIt) {
    addRows(2);
    table().tableNameField()->setFocus();
    // The delete button's event is passed straight to the table, without a click. Of the three
    // rows one is deleted, and the focus, which was not on that row, stays in the table-name
    // field.
    table().onWidgetEvent(row(1).deleteButton);
    EXPECT_EQ(table().rows().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), table().tableNameField());
}

TEST_F(MainWindowTest, AfterAFlushTheNewFirstNameFieldHasTheFocus) {
    addRows(3);
    // row(2)'s name field is looked up before any flush and is used first, while it still exists.
    // The second pass starts from the single row the first flush left.
    const std::pair<const char*, QWidget*> startingPoints[] = {
        {"a name field that goes", row(2).nameField},
        {"the table-name field", table().tableNameField()},
    };
    for (const auto& [from, focused] : startingPoints) {
        focused->setFocus();
        press(flushKey);
        ASSERT_EQ(table().rows().size(), 1u) << from;
        EXPECT_EQ(QApplication::focusWidget(), row(0).nameField) << from;
    }
}

// The view stays where it is, as it does for a click on "Add column".
TEST_F(MainWindowTest, AddColumnFocusesTheNewNameFieldWithoutScrolling) {
    // The 20 added rows make 21, and Ctrl+N makes the 22nd. Its name field, at index 21, must get
    // the focus while the scroll bar stays at the top.
    addRows(20);
    table().quantityField()->setFocus();
    press(addColumnKey);
    ASSERT_EQ(table().rows().size(), 22u);
    EXPECT_EQ(QApplication::focusWidget(), row(21).nameField);
    EXPECT_EQ(table().scrollingArea()->verticalScrollBar()->value(), 0);
}

} // namespace
} // namespace rowsmith
