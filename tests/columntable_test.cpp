/*
 * Checks ColumnTable, the scrolling grid of column rows (delete button, name field, type list and
 * an attribute area run by a generator), and the main window around it. A recording type table
 * wraps each standard type's generator, so every message a generator gets, such as "ctor",
 * "release" and "move", lands in the global protocolLog with its type's index before being passed
 * on. The fixture builds the table over that recording table inside a fixed window and clears the
 * log; tests then drive the widgets with QTest clicks and keys, or find fields by their place on
 * screen. They check layout in pixels, the row limit, deleting and flushing, type switching, and
 * turning the table into a TableDescription and back.
 */
#include "app/mainwindow.h"
#include "columns/columntable.h"
#include "columns/typetable.h"
#include "generators/typeeditor.h"
#include "tests/support/describedtables.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/widgetfinder.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::RecordingDialogs;
using test::widgetAt;

// Protocol messages in the order the generators received them: (type index, message).
std::vector<std::pair<int, std::string>> protocolLog;

// The position in the registry of the column's type, known from "ctor" on.
int typeIndexOf(const ColumnObject& column) {
    // The index is the distance from the start to the column's type; a type that isn't found gives
    // the list's size.
    const auto types = dataTypes();
    return static_cast<int>(std::ranges::find(types, column.dataType()) - types.begin());
}

// Logs first, then forwards to the standard type at the same index, which works because
// recordingTable keeps the standard entries in their order.
std::string recordingGenerator(ColumnObject& column, std::string_view m) {
    const int index = typeIndexOf(column);
    protocolLog.emplace_back(index, std::string(m));
    return standardTypes()[static_cast<std::size_t>(index)].generator(column, m);
}

// The standard types, each recording its messages before passing them on.
TypeTable recordingTable() {
    // Built once, on the first call: a copy of every standard entry with only the generator
    // replaced, so names, types and factories stay those of the standard table.
    static const std::vector<TypeEntry> table = [] {
        std::vector<TypeEntry> entries(standardTypes().begin(), standardTypes().end());
        for (TypeEntry& entry : entries)
            entry.generator = recordingGenerator;
        return entries;
    }();
    return table;
}

class ColumnTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // protocolLog is global and outlives each test, so entries left by an earlier test are
        // dropped here.
        protocolLog.clear();
        window.setFixedSize(windowWidth, windowHeight);
        window.show();
    }

    // The scroll area's own widget holds the rows, so its height grows by 25 pixels per row.
    QWidget* inner() { return table.scrollingArea()->widget(); }
    const ColumnRow& row(std::size_t i) { return *table.rows().at(i); }
    // Positions are in the inner widget's coordinates, which start at the top of the first row.
    QLineEdit* fieldAt(int x, int y) { return widgetAt<QLineEdit>(inner(), QPoint(x, y)); }
    // The "From:" field of row i, found by its place on screen.
    QLineEdit* fromField(int i) { return fieldAt(attributeLeft + 45, i * rowHeight + 10); }
    void clickDeleteAt(int y) {
        // x = 10 falls inside the delete button, which spans 0 to 25, on whichever row covers y.
        auto* button = widgetAt<QPushButton>(inner(), QPoint(10, y));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // Runs pending deferred deletions at once, so widgets the click scheduled for deletion are
        // gone before the test looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<std::string> names() {
        std::vector<std::string> result;
        for (const auto& r : table.rows())
            result.push_back(r->nameField->text().toStdString());
        return result;
    }

    RecordingDialogs dialogs;
    QWidget window;
    // The table's area starts at (5, 30) in the window and measures 630 by 450; it gets the
    // recording type table, so every generator message is logged.
    ColumnTable table{&window, QRect(5, 30, 630, 450), recordingTable()};
};

TEST_F(ColumnTableTest, StartsEmptyAndTheFirstRowIsANumberRange) {
    EXPECT_TRUE(table.rows().empty());
    // An empty table's inner widget has no height.
    EXPECT_EQ(inner()->height(), 0);
    ASSERT_EQ(table.addColumn(), 1);
    ASSERT_EQ(table.rows().size(), 1u);
    EXPECT_EQ(row(0).nameField->text(), "Column 1");
    EXPECT_EQ(row(0).typeList->currentIndex(), 0);
    EXPECT_EQ(row(0).typeList->currentText(), "Number range");
    // The list's index and the column's type index agree from the start.
    EXPECT_EQ(row(0).column->typeIndex(), 0);
    EXPECT_EQ(table.quantityField()->text(), "100");
    EXPECT_EQ(table.tableNameField()->text(), "mytable");
    EXPECT_EQ(inner()->height(), 25);
    ASSERT_NE(fromField(0), nullptr);
    EXPECT_TRUE(fromField(0)->text().isEmpty());
    // The generator's widgets exist before the row's own ones.
    EXPECT_EQ(protocolLog, (decltype(protocolLog){{0, "ctor"}}));
}

TEST_F(ColumnTableTest, TypeListOffersTheFifteenTypesInOrder) {
    table.addColumn();
    const QStringList expected = {"Number range",      "Lorem ipsum",  "City",
                                  "Country",           "Hobbies",      "Free definable",
                                  "Incremental",       "Decremental",  "Random price",
                                  "Masculin name",     "Feminin name", "Prename",
                                  "Username (Unique)", "eMail",        "Name (Random gender)"};
    // The names are read from the list as it shows them, in its order.
    QStringList shown;
    for (int i = 0; i < row(0).typeList->count(); ++i)
        shown << row(0).typeList->itemText(i);
    EXPECT_EQ(shown, expected);
    // A list that isn't editable accepts no typed type name.
    EXPECT_FALSE(row(0).typeList->isEditable());
}

// A type without one would leave an export with nothing to make its column's values.
TEST(StandardTypes, EveryTypeHasAMakerFactory) {
    for (const TypeEntry& entry : standardTypes())
        EXPECT_NE(entry.makeValues, nullptr) << entry.name;
}

struct Geometry {
    const char* text;
    QRect rect;
    Qt::Alignment alignment;
};

TEST_F(ColumnTableTest, WindowWidgetsSitWhereTheyBelong) {
    const Geometry expected[] = {
        {"-", {5, 30, 25, 20}, Qt::AlignCenter},
        {"Column name", {30, 30, 80, 20}, Qt::AlignCenter},
        {"Data type", {110, 30, 160, 20}, Qt::AlignCenter},
        {"Attributes", {270, 30, 365, 20}, Qt::AlignCenter},
        {"Quantity:", {5, 455, 60, 20}, Qt::AlignLeft},
        {"Table name:", {125, 455, 60, 20}, Qt::AlignLeft},
    };
    for (const auto& e : expected) {
        auto* label = widgetAt<QLabel>(&window, e.rect.center());
        ASSERT_NE(label, nullptr) << e.text;
        EXPECT_EQ(label->text(), e.text);
        EXPECT_EQ(label->geometry(), e.rect) << e.text;
        EXPECT_TRUE(label->alignment() & e.alignment) << e.text;
        // Only the centred headers have the raised frame; the left-aligned labels have none.
        const bool framed = label->alignment() == Qt::AlignCenter;
        EXPECT_EQ(label->frameShadow() == QFrame::Raised, framed) << e.text;
    }
    // The area sits under the 20-pixel headers at y 30 and ends at 445, above the quantity and
    // table name row at 450.
    EXPECT_EQ(table.scrollingArea()->geometry(), QRect(5, 50, 630, 395));
    // One scroll step is 30 pixels.
    EXPECT_EQ(table.scrollingArea()->verticalScrollBar()->singleStep(), 30);
    EXPECT_EQ(inner()->width(), 590);
    EXPECT_EQ(table.quantityField()->geometry(), QRect(65, 450, 50, 20));
    EXPECT_TRUE(table.quantityField()->alignment() & Qt::AlignRight);
    EXPECT_EQ(table.tableNameField()->geometry(), QRect(195, 450, 120, 20));
    EXPECT_TRUE(table.tableNameField()->alignment() & Qt::AlignLeft);
}

TEST_F(ColumnTableTest, RowsStackTwentyFivePixelsApart) {
    for (int i = 0; i < 3; ++i)
        table.addColumn();
    for (int i = 0; i < 3; ++i) {
        const int top = i * 25;
        EXPECT_EQ(row(i).deleteButton->geometry(), QRect(0, top, 25, 25));
        EXPECT_EQ(row(i).nameField->geometry(), QRect(25, top, 80, 25));
        EXPECT_EQ(row(i).typeList->geometry(), QRect(105, top, 160, 25));
        // The attribute area starts at x 265, the sum of the button's 25, the name field's 80 and
        // the list's 160.
        EXPECT_EQ(row(i).column->originX(), 265);
        EXPECT_EQ(row(i).column->originY(), top);
        EXPECT_EQ(row(i).nameField->text(), QString("Column %1").arg(i + 1));
        auto& range = row(i).column->state<RangeState>();
        // A number range lays out label, field, label, field, 40 pixels each from 265, so at 265,
        // 305, 345 and 385; the labels sit 5 pixels lower and are 20 high.
        EXPECT_EQ(range.labels[0]->geometry(), QRect(265, top + 5, 40, 20));
        EXPECT_EQ(range.fields[0]->geometry(), QRect(305, top, 40, 25));
        EXPECT_EQ(range.labels[1]->geometry(), QRect(345, top + 5, 40, 20));
        EXPECT_EQ(range.fields[1]->geometry(), QRect(385, top, 40, 25));
        EXPECT_TRUE(range.labels[0]->alignment() & Qt::AlignRight);
        EXPECT_TRUE(range.fields[1]->alignment() & Qt::AlignRight);
    }
    // Three rows of 25 pixels.
    EXPECT_EQ(inner()->height(), 75);
}

TEST_F(ColumnTableTest, TheTwoHundredFiftySixthRowIsRefused) {
    // Each of the first 255 additions returns 1 and shows no message.
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(table.addColumn(), 1);
    EXPECT_TRUE(dialogs.messages.empty());
    // The 256th returns 0, adds nothing and shows exactly one error message.
    EXPECT_EQ(table.addColumn(), 0);
    EXPECT_EQ(table.rows().size(), 255u);
    EXPECT_EQ(inner()->height(), 255 * 25);
    EXPECT_EQ(row(254).nameField->text(), "Column 255");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              (test::ShownMessage{MessageIcon::Error, "Error",
                                  "Sorry. It is not possible to add more than 255 columns"}));
}

TEST_F(ColumnTableTest, DeletingAMiddleRowMovesTheRestUpWithTheirText) {
    for (int i = 0; i < 4; ++i)
        table.addColumn();
    // Row i's From field gets 10, 20, 30 and 40 in turn.
    for (int i = 0; i < 4; ++i)
        QTest::keyClicks(fromField(i), QString::number(10 * (i + 1)));
    // Only the messages of the deletion are checked.
    protocolLog.clear();

    // y 37 lies in the second row, which spans 25 to 50, so Column 2 goes.
    clickDeleteAt(25 + 12);

    EXPECT_EQ(names(), (std::vector<std::string>{"Column 1", "Column 3", "Column 4"}));
    EXPECT_EQ(fromField(0)->text(), "10");
    EXPECT_EQ(fromField(1)->text(), "30");
    EXPECT_EQ(fromField(2)->text(), "40");
    // The three remaining rows take 75 pixels, the second one now at y 25.
    EXPECT_EQ(inner()->height(), 75);
    EXPECT_EQ(row(1).typeList->y(), 25);
    // The deleted row's generator is released; every remaining row moves, also the first.
    EXPECT_EQ(protocolLog,
              (decltype(protocolLog){{0, "release"}, {0, "move"}, {0, "move"}, {0, "move"}}));

    // A second click at the same place hits the row that moved up.
    clickDeleteAt(25 + 12);
    EXPECT_EQ(names(), (std::vector<std::string>{"Column 1", "Column 4"}));
    EXPECT_EQ(fromField(1)->text(), "40");
}

TEST_F(ColumnTableTest, NamesAreNotKeptUniqueAndAnEmptyTableStartsAgainAtTheTop) {
    for (int i = 0; i < 3; ++i)
        table.addColumn();
    // y 5 lies in the first row, which goes.
    clickDeleteAt(5);
    table.addColumn();
    // A new row is named after the count of rows: with two left it becomes Column 3, a name the
    // table already has.
    EXPECT_EQ(names(), (std::vector<std::string>{"Column 2", "Column 3", "Column 3"}));
    // Three more deletions at the top empty the table.
    for (int i = 0; i < 3; ++i)
        clickDeleteAt(5);
    EXPECT_TRUE(table.rows().empty());
    EXPECT_EQ(inner()->height(), 0);
    table.addColumn();
    EXPECT_EQ(names(), (std::vector<std::string>{"Column 1"}));
    EXPECT_EQ(row(0).deleteButton->y(), 0);
}

TEST_F(ColumnTableTest, FlushLeavesOneFreshRowAndKeepsTheFields) {
    for (int i = 0; i < 5; ++i)
        table.addColumn();
    // The first row gets another type, so its release in the log below tells it from the rest.
    row(0).typeList->setCurrentIndex(type::randomPrice);
    table.quantityField()->setText("7");
    table.tableNameField()->setText("people");
    protocolLog.clear();

    // Returns 1; every old row is released in order, then one new row is built as addColumn builds
    // it.
    EXPECT_EQ(table.flushColumns(), 1);

    EXPECT_EQ(names(), (std::vector<std::string>{"Column 1"}));
    EXPECT_EQ(row(0).typeList->currentIndex(), 0);
    EXPECT_EQ(inner()->height(), 25);
    EXPECT_EQ(table.quantityField()->text(), "7");
    EXPECT_EQ(table.tableNameField()->text(), "people");
    EXPECT_EQ(protocolLog, (decltype(protocolLog){{type::randomPrice, "release"},
                                                  {0, "release"},
                                                  {0, "release"},
                                                  {0, "release"},
                                                  {0, "release"},
                                                  {0, "ctor"}}));
    // Only the new row's widgets remain in the scrolling area.
    EXPECT_EQ(inner()->findChildren<QLineEdit*>().size(), 3);
}

TEST_F(ColumnTableTest, ChoosingAnotherTypeReleasesTheOldGeneratorThenCreatesTheNew) {
    table.addColumn();
    // Text typed into the old widgets, to show that the new type's widgets start without it.
    QTest::keyClicks(fromField(0), "5");
    protocolLog.clear();

    row(0).typeList->setCurrentIndex(type::randomPrice);
    // The old generator is released before the new one is created.
    EXPECT_EQ(protocolLog, (decltype(protocolLog){{0, "release"}, {type::randomPrice, "ctor"}}));
    EXPECT_EQ(row(0).column->typeIndex(), type::randomPrice);
    ASSERT_NE(fromField(0), nullptr);
    EXPECT_TRUE(fromField(0)->text().isEmpty()) << "new widgets start empty";

    row(0).typeList->setCurrentIndex(type::city);
    EXPECT_EQ(fromField(0), nullptr) << "a type without attributes leaves the area empty";
}

TEST_F(ColumnTableTest, ChoosingTheSelectedEntryKeepsTheWidgetsAndTheirText) {
    table.addColumn();
    QTest::keyClicks(fromField(0), "12");
    QLineEdit* before = fromField(0);
    protocolLog.clear();

    QComboBox* list = row(0).typeList;
    // Opening and closing the popup, then setting the current index again, choose the entry
    // already selected.
    list->showPopup();
    list->hidePopup();
    list->setCurrentIndex(type::numberRange);
    // onWidgetEvent reports 0 for each of these widgets.
    EXPECT_EQ(table.onWidgetEvent(list), 0);
    EXPECT_EQ(table.onWidgetEvent(row(0).nameField), 0);
    EXPECT_EQ(table.onWidgetEvent(table.quantityField()), 0);

    // No generator was released or created, so the same field keeps its text.
    EXPECT_TRUE(protocolLog.empty());
    EXPECT_EQ(fromField(0), before);
    EXPECT_EQ(fromField(0)->text(), "12");
}

TEST_F(ColumnTableTest, ArrowKeysSwitchTheGeneratorAtEveryStep) {
    table.addColumn();
    QComboBox* list = row(0).typeList;
    // Focus lets the key clicks reach the list.
    list->setFocus();
    protocolLog.clear();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    // Each arrow key is one change of entry (Down 0 to 1, Down 1 to 2, Up 2 to 1), each a release
    // followed by a ctor.
    EXPECT_EQ(protocolLog, (decltype(protocolLog){{0, "release"},
                                                  {1, "ctor"},
                                                  {1, "release"},
                                                  {2, "ctor"},
                                                  {2, "release"},
                                                  {1, "ctor"}}));
    EXPECT_EQ(row(0).column->typeIndex(), 1);
}

TEST_F(ColumnTableTest, FemininNameAndPrenameShareOneGenerator) {
    // Entries 10 and 11 are Feminin name and Prename in the list order checked above.
    const DataType& feminin = *standardTypes()[10].type;
    const DataType& prename = *standardTypes()[11].type;
    EXPECT_EQ(standardTypes()[10].generator, standardTypes()[11].generator);
    EXPECT_EQ(feminin.makeValues, prename.makeValues);
    EXPECT_TRUE(std::ranges::equal(feminin.wordLists, prename.wordLists));
    // Neither type has attribute fields.
    EXPECT_TRUE(feminin.fields.empty() && prename.fields.empty());
}

TEST_F(ColumnTableTest, QuantityAcceptsOnlyDigitsWhileTableNameAcceptsAnything) {
    table.quantityField()->clear();
    // Only the digits are kept: "1 2-a+3" becomes "123".
    QTest::keyClicks(table.quantityField(), "1 2-a+3");
    EXPECT_EQ(table.quantityField()->text(), "123");
    table.tableNameField()->clear();
    QTest::keyClicks(table.tableNameField(), "my table-2 'x'");
    EXPECT_EQ(table.tableNameField()->text(), "my table-2 'x'");
}

// ---- Descriptions -------------------------------------------------------------------------------

using enum type::Index;
using test::describedTable;
using test::everyType;

TEST_F(ColumnTableTest, EveryDescribedTypeHasOneTextPerField) {
    // Each described column gives exactly as many texts as its type has fields.
    for (const test::DescribedColumn& column : everyType)
        EXPECT_EQ(column.texts.size(), dataTypes()[column.type]->fields.size()) << column.name;
    // everyType holds as many columns as there are types.
    EXPECT_EQ(std::size(everyType), dataTypes().size());
}

TEST_F(ColumnTableTest, ADescriptionHoldsTheTableAsTyped) {
    table.addColumn();
    table.addColumn();
    // "-3" goes into row 0's From field unchanged, sign included.
    QTest::keyClicks(fromField(0), "-3");
    row(1).nameField->clear();
    QTest::keyClicks(row(1).nameField, "price '\\'");
    row(1).typeList->setFocus();
    // type::randomPrice presses of Down from index 0 reach Random price, each one switching the
    // generator, as the arrow-key test shows.
    for (int i = 0; i < type::randomPrice; ++i)
        QTest::keyClick(row(1).typeList, Qt::Key_Down);
    // Typed into row 1's second attribute field and kept as typed, blank and letter included.
    QTest::keyClicks(fieldAt(attributeLeft + 140, rowHeight + 10), " 9x");
    // Typed after the default 100, so the quantity reads 1007.
    QTest::keyClicks(table.quantityField(), "7");
    table.tableNameField()->clear();
    QTest::keyClicks(table.tableNameField(), " <t>");

    const TableDescription expected{" <t>",
                                    "1007",
                                    {{"Column 1", dataTypes()[numberRange], {"-3", ""}},
                                     {"price '\\'", dataTypes()[randomPrice], {"", " 9x"}}}};
    // The description takes each text as typed, with an empty text for a field left empty.
    EXPECT_EQ(table.description(), expected);
}

TEST_F(ColumnTableTest, OpeningADescriptionBuildsEachRowAsAddColumnAndItsTypeListDo) {
    table.addColumn();
    table.addColumn();
    // Two old rows with different types, so the releases at the start of the log show both.
    row(1).typeList->setCurrentIndex(city);
    protocolLog.clear();
    const TableDescription described = describedTable(everyType);

    // Returns 1 when the description is shown.
    ASSERT_EQ(table.openDescription(described), 1);

    EXPECT_EQ(table.description(), described);
    // The quantity is shown as the description holds it, letters included, although typing would
    // have kept only the digits.
    EXPECT_EQ(table.quantityField()->text(), "12abc") << "shown as the file holds it";
    decltype(protocolLog) expectedLog{{numberRange, "release"}, {city, "release"}};
    ASSERT_EQ(table.rows().size(), std::size(everyType));
    for (std::size_t i = 0; i < std::size(everyType); ++i) {
        const int top = static_cast<int>(i) * rowHeight;
        const type::Index type = everyType[i].type;
        EXPECT_EQ(row(i).typeList->currentIndex(), type);
        EXPECT_EQ(row(i).column->typeIndex(), type);
        EXPECT_EQ(row(i).deleteButton->geometry(), QRect(0, top, 25, rowHeight));
        EXPECT_EQ(row(i).nameField->geometry(), QRect(25, top, 80, rowHeight));
        EXPECT_EQ(row(i).typeList->geometry(), QRect(105, top, 160, rowHeight));
        EXPECT_EQ(row(i).column->originY(), top);
        // Each row first gets a number range, as addColumn does; a row of another type then
        // releases it and creates its own, as choosing in the list does.
        expectedLog.emplace_back(numberRange, "ctor");
        if (type != numberRange)
            expectedLog.insert(expectedLog.end(), {{numberRange, "release"}, {type, "ctor"}});
    }
    // The field found at row 0's From place is the number range's first field, so the rows sit
    // where the layout puts them.
    EXPECT_EQ(fromField(0), row(0).column->state<RangeState>().fields[0]);
    EXPECT_EQ(inner()->height(), static_cast<int>(std::size(everyType)) * rowHeight);
    EXPECT_EQ(protocolLog, expectedLog);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ColumnTableTest, ADescriptionWithoutColumnsLeavesNoRow) {
    table.addColumn();
    // A description with no columns is accepted and shown as a table without rows.
    const TableDescription described{"empty", "0", {}};
    ASSERT_EQ(table.openDescription(described), 1);
    EXPECT_TRUE(table.rows().empty());
    EXPECT_EQ(inner()->height(), 0);
    EXPECT_EQ(table.description(), described);
}

// A type that is in no type list.
const DataType elsewhere{"Elsewhere", {}, {}, nullptr};

TEST_F(ColumnTableTest, ADescriptionThatCannotBeShownOrABusyTableChangeNothing) {
    TableDescription full = describedTable(everyType);
    // One column more than allowed, made by repeating the first.
    full.columns.resize(maxColumns + 1, full.columns[0]);
    TableDescription shortOfText = describedTable(everyType);
    // One column is one text short of its fields.
    shortOfText.columns[8].fieldTexts.pop_back();
    const std::pair<const char*, TableDescription> cases[] = {
        {"a busy table", describedTable(everyType)},
        {"256 columns", full},
        {"a text short", shortOfText},
        {"no type", {"t", "1", {{"c", nullptr, {}}}}},
        {"a type no type list has", {"t", "1", {{"c", &elsewhere, {}}}}},
    };
    table.addColumn();
    table.addColumn();
    QTest::keyClicks(fromField(1), "5");
    // The table's state before the cases, compared after each refused one.
    const TableDescription before = table.description();
    // The name fields' pointers show that the rows weren't rebuilt.
    const std::vector<QLineEdit*> nameFields{row(0).nameField, row(1).nameField};
    protocolLog.clear();
    for (const auto& [name, described] : cases) {
        // Busy only for the first case, and cleared after each, so the later cases are refused for
        // their description alone.
        table.setBusy(name == std::string("a busy table"));
        // Each case returns 0.
        EXPECT_EQ(table.openDescription(described), 0) << name;
        table.setBusy(false);
        EXPECT_EQ(table.description(), before) << name;
        EXPECT_EQ((std::vector<QLineEdit*>{row(0).nameField, row(1).nameField}), nameFields)
            << name;
    }
    // No generator got any message, and no dialog was shown.
    EXPECT_TRUE(protocolLog.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(DeleteButton, ShowsACloseCrossFromAFontThatHasIt) {
    QWidget window;
    // Built with the constructor that takes no type table.
    ColumnTable table(&window, QRect(5, 30, 630, 450));
    const QFontInfo resolved(table.deleteButtonFont());
    // When the font resolves to Marlett, its "r" is the cross; any other font must hold the single
    // character used.
    if (resolved.family() == "Marlett") {
        EXPECT_EQ(table.deleteButtonText(), "r");
    } else {
        ASSERT_EQ(table.deleteButtonText().size(), 1);
        EXPECT_TRUE(QFontMetrics(table.deleteButtonFont()).inFont(table.deleteButtonText()[0]));
    }
    // 11 points, whatever font is used.
    EXPECT_EQ(table.deleteButtonFont().pointSize(), 11);
}

TEST(MainWindow, OpensFixedCentredWithOneRow) {
    // Unlike the fixture's table, MainWindow starts with one row.
    MainWindow window;
    EXPECT_TRUE(window.windowTitle().startsWith("Rowsmith :: 2010"));
    // Equal minimum and maximum fix the size at 640 by 480.
    EXPECT_EQ(window.minimumSize(), QSize(640, 480));
    EXPECT_EQ(window.maximumSize(), QSize(640, 480));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window.columnTable().rows().size(), 1u);
    EXPECT_EQ(window.columnTable().rows()[0]->nameField->text(), "Column 1");
}

// Every fixed-size label must show its whole text in the application font.
TEST(MainWindow, EveryLabelTextFitsItsWidget) {
    MainWindow window;
    ColumnTable& table = window.columnTable();
    // Each type is chosen in turn on the first row, so its attribute labels exist when the labels
    // are measured.
    for (int type = 0; type < static_cast<int>(standardTypes().size()); ++type) {
        table.rows()[0]->typeList->setCurrentIndex(type);
        for (QLabel* label : window.findChildren<QLabel*>()) {
            const QRect available = label->contentsRect();
            // The text's bounding rectangle in the label's font must fit the contents rectangle in
            // width, and a line's height must fit its height.
            const QRect needed = label->fontMetrics().boundingRect(label->text());
            EXPECT_LE(needed.width(), available.width()) << label->text().toStdString();
            EXPECT_LE(label->fontMetrics().height(), available.height())
                << label->text().toStdString();
        }
    }
    for (int i = 0; i < table.rows()[0]->typeList->count(); ++i) {
        const QString name = table.rows()[0]->typeList->itemText(i);
        // Each name must leave 30 of the list's 160 pixels free.
        EXPECT_LE(table.rows()[0]->typeList->fontMetrics().horizontalAdvance(name), 160 - 30)
            << name.toStdString();
    }
}

} // namespace
} // namespace rowsmith
