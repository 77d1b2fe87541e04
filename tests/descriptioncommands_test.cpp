// "Save table description…" and "Open table description…" in the real window, reached by their
// shortcuts and the window's context menu, with the file dialogs answered by the test.
#include "app/commands.h"
#include "app/descriptioncommands.h"
#include "app/mainwindow.h"
#include "core/tabledescription.h"
#include "generators/typeeditor.h"
#include "tests/support/describedtables.h"
#include "tests/support/files.h"
#include "tests/support/otheruser.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/testmount.h"
#include "tests/support/widgetfinder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::readFile;
using test::RecordingDialogs;
using test::ShownMessage;
using enum type::Index;
using test::describedTable;
using test::everyType;

constexpr QKeyCombination saveKey(Qt::CTRL | Qt::Key_S);
constexpr QKeyCombination openKey(Qt::CTRL | Qt::Key_O);
const FileFilter descriptionFilter{"Table description (*.json)", "*.json"};

// Opens in binary mode so the text reaches the file byte for byte, with no newline translation.
// The stream is a temporary, so it is flushed and closed when the statement ends, before the
// caller reads or opens the file.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Presses and releases a key in the focused widget, as a user does.
void press(QKeyCombination key) {
    // The key goes to whichever widget holds the focus, so a test must set the focus first. The
    // ASSERT ends only this helper, not the calling test.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key.key(), key.keyboardModifiers());
}

// Chooses the entry at index of a type list by keys, as a user does.
void chooseType(QComboBox* list, int index) {
    // Only Down is pressed, so this relies on the list starting at or above index; when the
    // current index is already there, no key is sent.
    list->setFocus();
    while (list->currentIndex() < index)
        QTest::keyClick(list, Qt::Key_Down);
}

// Ctrl+A selects the field's existing text, so the typed text replaces it rather than being
// appended to it.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// What the user types in the test's table, and its description.
const TableDescription typedTable{"people <&>",
                                  "250",
                                  {{"id", dataTypes()[incremental], {"1"}},
                                   {"city", dataTypes()[city], {}},
                                   {"price $", dataTypes()[randomPrice], {"1.5", "99"}}}};

// The document of typedTable.
const std::string typedDocument = R"({
  "version": 1,
  "table": "people <&>",
  "quantity": "250",
  "columns": [
    {"name": "id", "type": "Incremental", "attributes": {"Start from": "1"}},
    {"name": "city", "type": "City"},
    {"name": "price $", "type": "Random price", "attributes": {"From": "1.5", "To": "99"}}
  ]
}
)";

// The fixture members are built in declaration order, dialogs, then folder, then window, and
// destroyed in reverse, so the window goes first. Every test starts with a shown, active window
// whose first dialogs point at the home folder.
class DescriptionCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resets the remembered folder, so each test's first save or open dialog is expected to
        // start at homeFolder().
        forgetDescriptionFolder();
        window.show();
        window.activateWindow();
        // Key clicks go to the focused widget, so the window must be active before any test
        // presses a key.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    ColumnTable& table() { return window.columnTable(); }
    // at() throws when i is past the last row, rather than reading past the end.
    const ColumnRow& row(std::size_t i) { return *table().rows().at(i); }
    std::string inFolder(const std::string& name) const {
        return folder.path().toStdString() + "/" + name;
    }
    QStringList filesInFolder() const {
        // Hidden entries and folders are listed too, so a leftover temporary file or folder of any
        // kind shows up in the comparisons.
        return QDir(folder.path())
            .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Ends in "/" to match the folder format the save and open requests carry.
    std::string homeFolder() const { return QDir::homePath().toStdString() + "/"; }

    void saveTo(const std::string& path) {
        // Queues the answer the recorded save dialog gives: this path with filter index 0. Ctrl+S
        // then runs the save command, which takes it.
        dialogs.saveChoices.push_back({path, 0});
        press(saveKey);
    }
    void open(const std::string& path) {
        // Queues the path the open dialog returns; an empty path stands for a cancel, as the
        // cancelling test shows.
        dialogs.openChoices.push_back(path);
        press(openKey);
    }

    // Types typedTable into the window by keys, as a user does.
    void typeTable() {
        // Each type's attribute fields exist only after its type is chosen, so the type is picked
        // before they are typed. Ctrl+N adds the next row.
        typeInto(row(0).nameField, "id");
        chooseType(row(0).typeList, incremental);
        typeInto(row(0).column->state<CounterState>().fields[0], "1");
        press(Qt::CTRL | Qt::Key_N);
        typeInto(row(1).nameField, "city");
        chooseType(row(1).typeList, city);
        press(Qt::CTRL | Qt::Key_N);
        typeInto(row(2).nameField, "price $");
        chooseType(row(2).typeList, randomPrice);
        typeInto(row(2).column->state<RangeState>().fields[0], "1.5");
        typeInto(row(2).column->state<RangeState>().fields[1], "99");
        // Quantity and table name come last, after all three rows exist.
        typeInto(table().quantityField(), "250");
        typeInto(table().tableNameField(), "people <&>");
    }

    RecordingDialogs dialogs;
    QTemporaryDir folder;
    MainWindow window;
};

// ---- Save ---------------------------------------------------------------------------------------

TEST_F(DescriptionCommandTest, SaveWritesTheDescriptionOfWhatTheWindowHolds) {
    typeTable();
    // The chosen name has no extension, so the save writes "people.json".
    saveTo(inFolder("people"));

    EXPECT_EQ(readFile(inFolder("people.json")), typedDocument);
    EXPECT_EQ(filesInFolder(), QStringList{"people.json"}) << "no temporary file is left";
    // The suggested file name is the table name plus ".json", shown in the home folder because no
    // file has been saved yet in this test.
    const SaveRequest expected{
        "Save table description", homeFolder(), "people <&>.json", {descriptionFilter}};
    EXPECT_EQ(dialogs.saveRequests, std::vector<SaveRequest>{expected});
    EXPECT_TRUE(dialogs.messages.empty());

    // The next dialog opens where the file went.
    dialogs.saveChoices.push_back({});
    press(saveKey);
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[1].folder, folder.path().toStdString() + "/");
}

TEST_F(DescriptionCommandTest, TheExtensionIsAppendedUnlessTheNameEndsInItExactly) {
    // The match is exact and case-sensitive: "c.JSON" does not count, so it gets ".json" added.
    // Each file holds the description of the untouched window.
    const std::pair<const char*, const char*> names[] = {
        {"a", "a.json"},
        {"b.json", "b.json"},
        {"c.JSON", "c.JSON.json"},
        {"d.txt", "d.txt.json"},
    };
    QStringList expected;
    for (const auto& [chosen, written] : names) {
        saveTo(inFolder(chosen));
        EXPECT_EQ(readFile(inFolder(written)), formatTableDescription(table().description()))
            << chosen;
        expected << written;
    }
    // Sorted so the order of the saves does not matter to the comparison.
    expected.sort();
    EXPECT_EQ(filesInFolder(), expected);
}

TEST_F(DescriptionCommandTest, CancellingOrANoWritesNothing) {
    writeFile(inFolder("kept.json"), "earlier");
    // One "no" is queued for the replace question.
    dialogs.answers = {false};
    // A name of only spaces is taken as a cancel. No question is recorded for it, so the only
    // question comes from the second save.
    saveTo("   ");
    // "kept.json" exists, so this save asks, gets the queued "no" and writes nothing.
    saveTo(inFolder("kept"));

    EXPECT_EQ(readFile(inFolder("kept.json")), "earlier");
    EXPECT_EQ(filesInFolder(), QStringList{"kept.json"});
    const test::AskedQuestion question{
        "Replace file", inFolder("kept.json") + " already exists.\nDo you want to replace it?"};
    EXPECT_EQ(dialogs.questions, std::vector<test::AskedQuestion>{question});
    EXPECT_TRUE(dialogs.messages.empty());
}

// The earlier file holds "earlier"; the save must fail and keep it.
struct FailedSave {
    // Also the test's name, after spaces become underscores.
    const char* name;
    // Prepares the target in folder, or on a file system of its own, and returns its path; or
    // gives a reason to skip.
    std::function<std::string(const std::string& folder, std::unique_ptr<test::TestMount>& mount,
                              std::string& whyNot)>
        prepare;
    // The text the error box is expected to show.
    const char* message;
    // When set, the save runs under another user for its duration, so the file and folder modes,
    // not the owner's rights, decide what it may do.
    bool asNobody = false;
};

const FailedSave failedSaves[] = {
    {"a file and folder without rights",
     [](const std::string& folder, std::unique_ptr<test::TestMount>&, std::string& whyNot) {
         // Set when the test cannot switch to the other user; the test is then skipped.
         whyNot = test::whyNotAsNobody();
         const std::string shared = folder + "/shared";
         // A read-only file in a read-only folder: the other user can neither replace the file nor
         // create anything beside it. The outer folder is opened to 0755 so that user can reach
         // "shared" at all.
         mkdir(shared.c_str(), 0755);
         writeFile(shared + "/data.json", "earlier");
         chmod((shared + "/data.json").c_str(), 0444);
         chmod(shared.c_str(), 0555);
         chmod(folder.c_str(), 0755);
         return shared + "/data.json";
     },
     "Can't create file.\nDisk error.", true},
    {"a full disk",
     [](const std::string&, std::unique_ptr<test::TestMount>& mount,
        std::string& whyNot) -> std::string {
         // A 256 KiB file system of its own. When it cannot be mounted, whyNot says why and the
         // empty path is not used.
         mount = test::TestMount::tmpfs("size=256k", whyNot);
         if (!mount)
             return {};
         writeFile(mount->path("data.json"), "earlier");
         // 1 << 20 is 1,048,576 bytes, four times the mount's size, so the filler uses up all the
         // space left. The file can still be created, but writing the new text into it fails.
         writeFile(mount->path("filler"), std::string(1 << 20, 'x'));
         return mount->path("data.json");
     },
     "Can't write file.\nDisk error."},
};

class FailedSaveTest : public DescriptionCommandTest,
                       public ::testing::WithParamInterface<FailedSave> {};

TEST_P(FailedSaveTest, IsReportedAndKeepsTheEarlierFile) {
    std::string whyNot;
    std::unique_ptr<test::TestMount> mount;
    // Preparing happens inside the test, so each case gets the fixture's fresh temporary folder.
    const std::string path = GetParam().prepare(folder.path().toStdString(), mount, whyNot);
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;
    // The sorted names in the target's folder. Comparing them before and after shows that no
    // temporary file is left behind.
    const auto folderEntries = [&] {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    };
    const std::vector<std::string> before = folderEntries();
    // The target already exists, so the replace question comes first. This "yes" lets the save go
    // on and reach the failure.
    dialogs.answers = {true};
    {
        // The other user lasts only for this block, so the checks below run as the test's own user
        // again.
        std::optional<test::AsNobody> nobody;
        if (GetParam().asNobody)
            nobody.emplace();
        saveTo(path);
    }
    EXPECT_EQ(dialogs.messages,
              (std::vector<ShownMessage>{{MessageIcon::Error, "Error", GetParam().message}}));
    EXPECT_EQ(readFile(path), "earlier");
    EXPECT_EQ(folderEntries(), before) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Targets, FailedSaveTest, ::testing::ValuesIn(failedSaves),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // Test names may hold only letters, digits and underscores. These
                             // names have only letters and spaces, so replacing the spaces is
                             // enough.
                             std::ranges::replace(name, ' ', '_');
                             return name;
                         });

TEST_F(DescriptionCommandTest, AFolderOrAFifoIsRefusedAsAFileThatCannotBeCreated) {
    // Both targets carry the ".json" name, so the name is used as it is and only the kind of file
    // decides the outcome.
    std::filesystem::create_directory(inFolder("folder.json"));
    ASSERT_EQ(mkfifo(inFolder("pipe.json").c_str(), 0600), 0);
    saveTo(inFolder("folder.json"));
    saveTo(inFolder("pipe.json"));
    const ShownMessage refused{MessageIcon::Error, "Error", "Can't create file.\nDisk error."};
    // Both attempts fail with the same create message, and each target keeps its kind.
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{refused, refused}));
    EXPECT_TRUE(std::filesystem::is_directory(inFolder("folder.json")));
    EXPECT_TRUE(std::filesystem::is_fifo(inFolder("pipe.json")));
}

// ---- Open ---------------------------------------------------------------------------------------

TEST_F(DescriptionCommandTest, OpenRestoresEveryTypeWithItsTextsAndSavesTheSameFileAgain) {
    // describedTable gives a description that uses every data type with its texts.
    const TableDescription described = describedTable(everyType);
    writeFile(inFolder("every.json"), formatTableDescription(described));
    // The focus starts elsewhere, so the check below shows that opening moves it to the first
    // row's name field.
    table().tableNameField()->setFocus();

    open(inFolder("every.json"));

    EXPECT_EQ(table().description(), described);
    ASSERT_EQ(table().rows().size(), std::size(everyType));
    for (std::size_t i = 0; i < std::size(everyType); ++i)
        EXPECT_EQ(row(i).typeList->currentText(), dataTypes()[everyType[i].type]->name);
    // The quantity comes back as the text stored, even when it is not a number.
    EXPECT_EQ(table().quantityField()->text(), "12abc");
    EXPECT_EQ(QApplication::focusWidget(), row(0).nameField);
    const OpenRequest expected{
        "Open table description", homeFolder(), {descriptionFilter, {"All files (*)", "*"}}};
    EXPECT_EQ(dialogs.openRequests, std::vector<OpenRequest>{expected});
    EXPECT_TRUE(dialogs.messages.empty());

    saveTo(inFolder("again"));
    // Saving right after opening gives the same bytes, so the format round-trips exactly.
    EXPECT_EQ(readFile(inFolder("again.json")), readFile(inFolder("every.json")));
    // Opening also remembers its folder: the next save dialog starts where the opened file was.
    EXPECT_EQ(dialogs.saveRequests.at(0).folder, folder.path().toStdString() + "/");
}

// The example that the package ships, as a user would open it.
TEST_F(DescriptionCommandTest, TheShippedExampleIsShownAndSavedAgainAsTheSameFile) {
    // The folder comes from a macro defined outside this file.
    const std::string example = ROWSMITH_EXAMPLES_DIR "/people.json";
    open(example);

    ASSERT_EQ(table().rows().size(), 10u);
    EXPECT_EQ(row(0).nameField->text(), "id");
    EXPECT_EQ(row(0).typeList->currentText(), "Incremental");
    EXPECT_EQ(row(0).column->state<CounterState>().fields[0]->text(), "1");
    EXPECT_EQ(row(6).nameField->text(), "age");
    EXPECT_EQ(row(6).typeList->currentText(), "Number range");
    EXPECT_EQ(row(6).column->state<RangeState>().fields[1]->text(), "90");
    EXPECT_EQ(row(9).typeList->currentText(), "Lorem ipsum");
    EXPECT_EQ(table().quantityField()->text(), "1000");
    EXPECT_EQ(table().tableNameField()->text(), "people");

    saveTo(inFolder("people"));
    EXPECT_EQ(readFile(inFolder("people.json")), readFile(example));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DescriptionCommandTest, SaveOpenSaveGivesTheSameFileAndTheSameWindow) {
    typeTable();
    saveTo(inFolder("first"));
    const TableDescription saved = table().description();
    ASSERT_EQ(saved, typedTable);
    // Ctrl+Shift+Delete flushes the column list. The new quantity and name make sure opening
    // restores every part, not just the rows.
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete);
    typeInto(table().quantityField(), "3");
    typeInto(table().tableNameField(), "other");

    open(inFolder("first.json"));
    EXPECT_EQ(table().description(), saved);
    saveTo(inFolder("second"));

    EXPECT_EQ(readFile(inFolder("second.json")), readFile(inFolder("first.json")));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DescriptionCommandTest, ADescriptionWithoutColumnsLeavesNoRowAndTheFocusOnTheQuantity) {
    // Quantity "0" and no columns.
    const TableDescription empty{"empty", "0", {}};
    writeFile(inFolder("empty.json"), formatTableDescription(empty));
    open(inFolder("empty.json"));
    EXPECT_TRUE(table().rows().empty());
    // With no row to focus, the focus goes to the quantity field.
    EXPECT_EQ(QApplication::focusWidget(), table().quantityField());
    saveTo(inFolder("again"));
    EXPECT_EQ(readFile(inFolder("again.json")), readFile(inFolder("empty.json")));
}

// A document of count "City" columns.
std::string cityColumns(int count) {
    // The document sits on one line, with commas only between entries. For count 2 it ends in
    // {"name": "c", "type": "City"},{"name": "c", "type": "City"}]} and a newline.
    std::string document = R"({"version": 1, "table": "t", "quantity": "1", "columns": [)";
    for (int i = 0; i < count; ++i)
        document += std::string(i ? "," : "") + R"({"name": "c", "type": "City"})";
    return document + "]}\n";
}

TEST_F(DescriptionCommandTest,
       AFileThatCannotBeReadOrIsNoDescriptionIsRefusedWithTheReadersMessage) {
    // Each entry makes a file that the reader refuses: nothing at all, a folder, JSON cut short,
    // an unknown type name, and one column more than the limit.
    const std::pair<const char*, std::function<void(const std::string& path)>> files[] = {
        {"missing", [](const std::string&) {}},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"no JSON", [](const std::string& path) { writeFile(path, "{\"version\": 1,\n"); }},
        {"unknown type",
         [](const std::string& path) {
             writeFile(path, R"({"version": 1, "table": "t", "quantity": "1", "columns": [
  {"name": "c", "type": "Citty"}
]})");
         }},
        {"256 columns", [](const std::string& path) { writeFile(path, cityColumns(256)); }},
    };
    typeTable();
    const TableDescription before = table().description();
    // The field's address is kept, so the check below can tell that the rows were not rebuilt.
    const QLineEdit* firstName = row(0).nameField;
    for (const auto& [name, make] : files) {
        const std::string path = inFolder(std::string(name) + ".json");
        make(path);
        std::string readersMessage;
        // The expected text is whatever the reader itself throws, so the window must show the
        // reader's message unchanged.
        try {
            readTableDescriptionFile(path);
        } catch (const DescriptionError& error) {
            readersMessage = error.message;
        }
        // Makes sure each case really fails in the reader, so an empty expected message cannot
        // pass by accident.
        ASSERT_FALSE(readersMessage.empty()) << name;
        dialogs.messages.clear();

        open(path);

        EXPECT_EQ(dialogs.messages,
                  (std::vector<ShownMessage>{{MessageIcon::Error, "Error", readersMessage}}))
            << name;
        EXPECT_EQ(table().description(), before) << name;
        EXPECT_EQ(row(0).nameField, firstName) << name << ": the rows stay";
    }
    // 255 columns are opened.
    writeFile(inFolder("full.json"), cityColumns(maxColumns));
    dialogs.messages.clear();
    open(inFolder("full.json"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(table().rows().size(), static_cast<std::size_t>(maxColumns));
}

TEST_F(DescriptionCommandTest, CancellingTheOpenDialogChangesNothing) {
    typeTable();
    // An empty path is a cancel: the table and the messages stay as they were.
    open("");
    EXPECT_EQ(table().description(), typedTable);
    EXPECT_TRUE(dialogs.messages.empty());
    // A cancel leaves the next dialog where it was.
    open("");
    ASSERT_EQ(dialogs.openRequests.size(), 2u);
    // A cancelled open does not move the remembered folder, which is still the home folder.
    EXPECT_EQ(dialogs.openRequests[1].folder, homeFolder());
}

// ---- Context menu -------------------------------------------------------------------------------

// The Menu key as the platform reports it: a keyboard context-menu event for the window, which Qt
// hands to the focused widget.
void pressMenuKey(QWidget& window) {
    // The menu key reports no local point; sendEvent delivers the event at once, through the same
    // route a platform event takes.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
    QCoreApplication::sendEvent(window.windowHandle(), &event);
}

// A right-click at a point of widget, as the platform reports it to the window.
void rightClick(QWidget* widget, QPoint at) {
    QWidget* window = widget->window();
    // The point is mapped into window coordinates and the click goes to the QWindow, so Qt picks
    // the widget under the point, as it does for a real click.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, widget->mapTo(window, at));
}

QMenu* shownMenu() {
    // nullptr when no popup is shown or the popup is not a QMenu.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Chooses the entry by its text with the arrow keys and Return, as a user does.
void chooseEntry(QMenu& menu, const QString& text) {
    // The bound of 20 steps keeps the loop finite when no entry has this text; the ASSERT below
    // then reports that text.
    for (int step = 0; step < 20 && (!menu.activeAction() || menu.activeAction()->text() != text);
         ++step)
        QTest::keyClick(&menu, Qt::Key_Down);
    ASSERT_TRUE(menu.activeAction() && menu.activeAction()->text() == text) << text.toStdString();
    QTest::keyClick(&menu, Qt::Key_Return);
}

TEST_F(DescriptionCommandTest, TheContextMenuHoldsEveryCommandWithItsShortcut) {
    // The focus sits on a delete button, a widget with no menu of its own, so the window's menu
    // opens.
    row(0).deleteButton->setFocus();
    pressMenuKey(window);
    QMenu* menu = shownMenu();
    ASSERT_EQ(menu, &window.contextMenu());

    std::vector<std::pair<QString, QString>> entries;
    for (const QAction* action : menu->actions())
        entries.emplace_back(action->isSeparator() ? "|" : action->text(),
                             action->shortcut().toString());
    const std::vector<std::pair<QString, QString>> expected{
        {"Export (SQL)", "Ctrl+E"},
        {"Export (XML)", "Ctrl+Shift+E"},
        {"|", ""},
        {"Add column", "Ctrl+N"},
        {"Flush column list", "Ctrl+Shift+Del"},
        {"|", ""},
        {"Open table description\u2026", "Ctrl+O"},
        {"Save table description\u2026", "Ctrl+S"},
        {"|", ""},
        {"About...", "F1"},
    };
    EXPECT_EQ(entries, expected);
    // Escape closes the menu without running an entry.
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
}

// Opens the context menu where the focus is or by a click, in a window with two rows.
struct MenuRoute {
    const char* name;
    std::function<void(MainWindow&)> open;
};

const MenuRoute menuRoutes[] = {
    {"Menu key on a delete button",
     [](MainWindow& w) {
         // The window starts with one row, and the test adds a second with Ctrl+N before using a
         // route, so rows()[1] exists.
         w.columnTable().rows()[1]->deleteButton->setFocus();
         pressMenuKey(w);
     }},
    {"Menu key on a type list",
     [](MainWindow& w) {
         w.columnTable().rows()[0]->typeList->setFocus();
         pressMenuKey(w);
     }},
    {"Shift+F10 in a name field",
     [](MainWindow& w) {
         w.columnTable().rows()[0]->nameField->setFocus();
         press(Qt::SHIFT | Qt::Key_F10);
     }},
    {"right-click on a header",
     [](MainWindow& w) { rightClick(test::widgetAt<QLabel>(&w, QPoint(60, 40)), QPoint(5, 5)); }},
    {"right-click on an empty place", [](MainWindow& w) { rightClick(&w, QPoint(400, 465)); }},
    {"right-click on a toolbar button",
     [](MainWindow& w) {
         QToolBar* bar = w.commandBar().toolBar();
         // pos() is the button's top-left corner in the toolbar's coordinates, so the click lands
         // on that corner of the About button.
         rightClick(bar, bar->widgetForAction(w.commandBar().action(aboutButton))->pos());
     }},
};

class MenuRouteTest : public DescriptionCommandTest,
                      public ::testing::WithParamInterface<MenuRoute> {};

TEST_P(MenuRouteTest, OpensTheMenuWhoseEntriesRunTheirCommands) {
    // The second row is added before the route runs, because the first route uses it.
    press(Qt::CTRL | Qt::Key_N);
    GetParam().open(window);
    QMenu* menu = shownMenu();
    ASSERT_EQ(menu, &window.contextMenu());
    dialogs.saveChoices.push_back({inFolder("chosen"), 0});
    chooseEntry(*menu, "Save table description\u2026");
    // The entry runs the same save command as Ctrl+S, taking the queued choice.
    EXPECT_EQ(readFile(inFolder("chosen.json")), formatTableDescription(table().description()));

    GetParam().open(window);
    ASSERT_EQ(shownMenu(), &window.contextMenu());
    chooseEntry(*shownMenu(), "Add column");
    // One row at the start, one from Ctrl+N and one from the menu entry make three.
    EXPECT_EQ(table().rows().size(), 3u);
    EXPECT_TRUE(dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Routes, MenuRouteTest, ::testing::ValuesIn(menuRoutes),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST_F(DescriptionCommandTest, ATextFieldKeepsItsOwnMenu) {
    rightClick(row(0).nameField, QPoint(10, 10));
    QMenu* menu = shownMenu();
    ASSERT_NE(menu, nullptr);
    // The name field shows its own menu, not the window's.
    EXPECT_NE(menu, &window.contextMenu());
    QTest::keyClick(menu, Qt::Key_Escape);
}

} // namespace
} // namespace rowsmith
