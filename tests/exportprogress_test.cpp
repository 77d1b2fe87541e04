// Long exports: progress reports, the progress window, Cancel, the refused close and the table
// that nothing changes while an export reads it.
#include "app/commandbar.h"
#include "app/commands.h"
#include "app/descriptioncommands.h"
#include "app/exportcommand.h"
#include "app/exportprogressdialog.h"
#include "app/mainwindow.h"
#include "columns/typetable.h"
#include "core/exportprogress.h"
#include "engine/rowsink.h"
#include "engine/writers.h"
#include "generators/columnobject.h"
#include "generators/typeeditor.h"
#include "tests/support/files.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/toolbarclicks.h"
#include "tests/support/wordlistsandbox.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::clickToolbarButton;
using test::readFile;
using test::RecordingDialogs;

using enum type::Index;

// Scans the top-level widgets and returns the first visible progress dialog, or nullptr; a
// progress dialog that exists but is hidden counts as absent.
QProgressDialog* visibleProgressDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Answers progress reports from a script and records them.
class ScriptedProgress final : public ExportProgress {
public:
    explicit ScriptedProgress(std::vector<bool> answers) : answers_(std::move(answers)) {}
    bool rowsDone(std::int32_t done, std::int32_t total) override {
        reports.emplace_back(done, total);
        // Answers the n-th report with the n-th scripted answer and goes on once the script runs
        // out. For example, with {true, false}, reports 1 to 4 get true, false, true, true. An
        // empty script always goes on.
        return reports.size() <= answers_.size() ? answers_[reports.size() - 1] : true;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> reports;

private:
    std::vector<bool> answers_;
};

// Answers reports through a callback, going on by default, and runs onWait when it starts to wait
// for the build, while the export runs.
class CallbackProgress final : public ExportProgress {
public:
    // With no onReport set, every report answers "go on".
    bool rowsDone(std::int32_t done, std::int32_t) override { return !onReport || onReport(done); }
    // The build runs from now on.
    void started(std::int32_t) override {
        if (onWait)
            onWait();
    }
    std::function<bool(std::int32_t done)> onReport;
    std::function<void()> onWait;
};

// Runs act once a visible progress window is there, looking every few milliseconds.
void whenProgressWindowShows(const std::function<void(QProgressDialog&)>& act) {
    // The timer lives on the heap and is deleted by deleteLater once the window is seen.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QProgressDialog* shown = visibleProgressDialog()) {
            poll->deleteLater();
            // Stopping before act matters: act may run a nested event loop (the Cancel click),
            // which would otherwise fire the poll again.
            poll->stop();
            act(*shown);
        }
    });
    poll->start(5);
}

// One "Incremental" column counting from 1.
class LongExportTest : public ::testing::Test {
protected:
    // A single counter column starting at 1, with 3,000,000 rows by default, so an export lasts
    // long enough to report progress.
    void SetUp() override {
        forgetRememberedFolder();
        table().rows()[0]->nameField->setText("id");
        table().rows()[0]->typeList->setCurrentIndex(incremental);
        startField()->setText("1");
        setQuantity("3000000");
    }

    ColumnTable& table() { return window.columnTable(); }
    QLineEdit* startField() {
        // The start value field is the first line edit in the scrolling area whose x lies right of
        // attributeLeft; nullptr if there is none.
        for (auto* field : table().scrollingArea()->widget()->findChildren<QLineEdit*>()) {
            if (field->x() > attributeLeft)
                return field;
        }
        return nullptr;
    }
    void setQuantity(const char* text) { table().quantityField()->setText(text); }
    std::string path(const char* name) const { return folder.path().toStdString() + "/" + name; }
    std::vector<std::filesystem::path> filesInFolder() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path().toStdString()))
            files.push_back(entry.path());
        return files;
    }
    // Installs progress as the progress window of the next export.
    void useProgress(std::function<void(CallbackProgress&)> setUp) {
        // Each export gets a fresh CallbackProgress, which setUp configures before the export
        // receives it.
        dialogs.makeProgress = [setUp](const std::string&) {
            auto progress = std::make_unique<CallbackProgress>();
            setUp(*progress);
            return progress;
        };
    }

    RecordingDialogs dialogs;
    MainWindow window;
    QTemporaryDir folder;
};

// While the workers build, the waiting thread reports the rows done so far with the total: never
// fewer than before, never more than the total.
TEST_F(LongExportTest, TheWaitReportsTheRowsDoneWithTheTotal) {
    setQuantity("20000000");
    // An empty script goes on at every report. NullSink discards the text, so the build runs with
    // no window, file or dialog, and only the reports are checked.
    ScriptedProgress progress({});
    NullSink nowhere;
    buildSql(table().exportJob(ExportFormat::Sql), nowhere, &progress);
    ASSERT_FALSE(progress.reports.empty());
    // The first report may be 0 but never negative.
    std::int32_t before = 0;
    for (const auto& [done, total] : progress.reports) {
        EXPECT_EQ(total, 20000000);
        EXPECT_GE(done, before);
        EXPECT_LE(done, total);
        before = done;
    }
}

TEST_F(LongExportTest, ACancelledBuildStillEndsTheExportForEveryColumn) {
    // Two billion rows cannot finish, so only the cancel ends this export; the comma expression
    // counts the report and then answers "cancelled".
    setQuantity("2000000000");
    ColumnObject& counter = *table().rows()[0]->column;
    // The counter shows its start value before the export.
    EXPECT_EQ(counter.getContent(), "1");
    int reports = 0;
    useProgress([&reports](CallbackProgress& progress) {
        progress.onReport = [&reports](std::int32_t) { return ++reports, false; };
    });
    dialogs.saveChoices.push_back({path("data.xml"), 0});
    clickToolbarButton(window, "Export (XML)");
    EXPECT_GT(reports, 0);
    EXPECT_TRUE(filesInFolder().empty());
    // "exported" reached the counter: its values start again at the start value.
    EXPECT_EQ(counter.getContent(), "1");
}

TEST_F(LongExportTest, CancelInTheProgressWindowDeliversNothing) {
    // A delay of 0 ms lets the real progress window show at the first report.
    dialogs.makeProgress = [](const std::string& text) {
        return std::make_unique<ExportProgressDialog>(QString::fromStdString(text),
                                                      std::chrono::milliseconds(0));
    };
    dialogs.saveChoices.push_back({path("data.sql"), 0});
    QString label;
    bool modal = false;
    bool closed = true;
    whenProgressWindowShows([&](QProgressDialog& progress) {
        label = progress.labelText();
        modal = progress.isModal();
        // close() is tried from inside the modal progress window; it must be refused while the
        // export runs.
        closed = window.close();
        auto* cancel = progress.findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    // The window is shown so that close() has a visible window to act on.
    window.show();
    clickToolbarButton(window, "Export (SQL)");
    // Read right after the cancel: a cancelled file export must not make the temporary folder the
    // remembered one.
    const std::string folderAfterCancel = rememberedFolder();

    EXPECT_TRUE(label.startsWith("Exporting SQL...")) << label.toStdString();
    EXPECT_TRUE(label.contains(" of 3000000 rows")) << label.toStdString();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(closed) << "the window must not close while an export runs";
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(std::filesystem::exists(path("data.sql")));
    EXPECT_NE(folderAfterCancel, folder.path().toStdString() + "/");
    EXPECT_TRUE(dialogs.messages.empty());

    // The counter starts again, and the next export delivers as usual.
    setQuantity("3");
    dialogs.saveChoices.push_back({path("data.sql"), 0});
    clickToolbarButton(window, "Export (SQL)");
    EXPECT_EQ(readFile(path("data.sql")), "INSERT `mytable` (`id`) VALUES('1'); \r\n"
                                          "INSERT `mytable` (`id`) VALUES('2'); \r\n"
                                          "INSERT `mytable` (`id`) VALUES('3'); \r\n");
    EXPECT_TRUE(window.close()) << "closing works again once the export is over";
}

// A modal progress window runs the event loop while it takes a report (QProgressDialog::setValue
// does); the build's end, arriving then, must wait until the report is over.
TEST_F(LongExportTest, ABuildThatEndsWhileTheProgressWindowRunsTheEventLoopEndsAfterTheReport) {
    setQuantity("1000000");
    bool reported = false;
    useProgress([&reported](CallbackProgress& progress) {
        progress.onReport = [&reported](std::int32_t) {
            // qWait runs the event loop for 300 ms inside a report, so the build can end while the
            // report is still running.
            QTest::qWait(300);
            reported = true;
            return true;
        };
    });
    dialogs.saveChoices.push_back({path("data.sql"), 0});
    clickToolbarButton(window, "Export (SQL)");
    EXPECT_TRUE(reported);
    const std::string text = readFile(path("data.sql"));
    // Exactly 1,000,000 lines, the last two in order, show that the end arriving during the report
    // lost and reordered nothing.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1000000);
    EXPECT_TRUE(
        text.ends_with("VALUES('999999'); \r\nINSERT `mytable` (`id`) VALUES('1000000'); \r\n"));
}

TEST_F(LongExportTest, EachExportAsksForAProgressWindowOfItsKind) {
    dialogs.saveChoices.push_back({path("short.xml"), 0});
    setQuantity("5000");
    clickToolbarButton(window, "Export (XML)");
    // progressTexts records the text each progress window was asked for: one window, with the XML
    // text.
    EXPECT_EQ(dialogs.progressTexts, (std::vector<std::string>{"Exporting XML..."}));
    EXPECT_TRUE(std::filesystem::exists(path("short.xml")));
}

TEST_F(LongExportTest, CancelMidStreamLeavesTheEarlierFileAndNoTemporaryFile) {
    std::ofstream(path("data.sql")) << "earlier";
    dialogs.answers = {true};
    std::uintmax_t writtenAtCancel = 0;
    useProgress([&](CallbackProgress& progress) {
        // Reports go on until 1,200,000 rows are done. Then the size of any file other than
        // data.sql, the temporary one, is recorded before the export is cancelled.
        progress.onReport = [&](std::int32_t done) {
            if (done < 1200000) // some 50 MB, a dozen chunks
                return true;
            for (const auto& file : filesInFolder()) {
                if (file.filename() != "data.sql")
                    writtenAtCancel = std::filesystem::file_size(file);
            }
            return false;
        };
    });
    dialogs.saveChoices.push_back({path("data.sql"), 0});
    clickToolbarButton(window, "Export (SQL)");

    // 8u << 20 is 8 MiB.
    EXPECT_GT(writtenAtCancel, 8u << 20) << "the text was on its way into a temporary file";
    EXPECT_EQ(readFile(path("data.sql")), "earlier");
    EXPECT_EQ(filesInFolder(), std::vector<std::filesystem::path>{path("data.sql")});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LongExportTest, CancelExportEndsTheBuildAsCancelDoesThenRunsWhatItWasGiven) {
    // With no export running, cancelExport refuses and never runs its callback.
    EXPECT_FALSE(cancelExport([] { ADD_FAILURE() << "no export, nothing to run after it"; }));
    std::ofstream(path("data.sql")) << "earlier";
    dialogs.answers = {true};
    std::vector<std::vector<std::filesystem::path>> filesWhenRun;
    bool accepted = false;
    useProgress([&](CallbackProgress& progress) {
        progress.onReport = [&](std::int32_t) {
            // Only the first report calls cancelExport, and every report still answers "go on", so
            // the cancel comes from cancelExport alone.
            if (!accepted)
                accepted = cancelExport([&] { filesWhenRun.push_back(filesInFolder()); });
            return true;
        };
    });
    dialogs.saveChoices.push_back({path("data.sql"), 0});
    clickToolbarButton(window, "Export (SQL)");

    EXPECT_TRUE(accepted);
    using Files = std::vector<std::filesystem::path>;
    // The callback ran exactly once and saw only data.sql, so it ran after the temporary file was
    // removed.
    EXPECT_EQ(filesWhenRun, std::vector<Files>{Files{path("data.sql")}})
        << "run once, after the temporary file was removed";
    EXPECT_EQ(readFile(path("data.sql")), "earlier");
    EXPECT_TRUE(dialogs.messages.empty());
}

// A value of a hundred million words: Cancel ends the build and nothing is delivered (that the
// workers see it inside one value, rowengine_test shows).
TEST_F(LongExportTest, CancelEndsTheBuildInsideAHugeValue) {
    test::WordListSandbox sandbox;
    // A word list holding the single word "a".
    sandbox.write("randomwords.txt", "a\n");
    table().rows()[0]->typeList->setCurrentIndex(loremIpsum);
    startField()->setText("100000000");
    setQuantity("3");
    // Every report answers "cancelled".
    useProgress(
        [](CallbackProgress& progress) { progress.onReport = [](std::int32_t) { return false; }; });
    dialogs.saveChoices.push_back({path("words.sql"), 0});
    clickToolbarButton(window, "Export (SQL)");

    EXPECT_TRUE(filesInFolder().empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

// The GUI thread runs its event loop while the workers build: a timer of its own keeps firing, and
// its fifth run cancels an export that would otherwise take a minute.
TEST_F(LongExportTest, ATimerOnTheGuiThreadKeepsFiringDuringTheBuild) {
    setQuantity("200000000");
    dialogs.makeProgress = [](const std::string& text) {
        return std::make_unique<ExportProgressDialog>(QString::fromStdString(text));
    };
    dialogs.saveChoices.push_back({path("data.sql"), 0});
    int fired = 0;
    QTimer timer;
    // The timer keeps firing while clickToolbarButton has not yet returned, which shows the event
    // loop runs during the build; its fifth run cancels with a callback that does nothing.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++fired == 5)
            cancelExport([] {});
    });
    timer.start(10);
    clickToolbarButton(window, "Export (SQL)");
    timer.stop();

    EXPECT_GE(fired, 5);
    EXPECT_TRUE(filesInFolder().empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

// ---- Nothing changes the table while an export runs ---------------------------------------------

// Something a user, a shortcut or an assistive tool does to the window.
struct WindowAction {
    // The name also becomes the suffix of each test instance's name.
    const char* name;
    std::function<void(MainWindow&)> act;
};

const ColumnRow& rowOf(MainWindow& window, std::size_t i) {
    return *window.columnTable().rows().at(i);
}

// Presses the button as a screen reader's "Press" action does, which the progress window does not
// block, and waits until the button is up again: the action clicks it with a short animation.
void pressAccessibly(QAbstractButton* button) {
    // doAction returns at once, while the button stays down for a short animation.
    QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    // QPointer lets the wait also end when the press deletes the button.
    const QPointer<QAbstractButton> pressed(button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pressed || !pressed->isDown(); }));
}

// Sets a field's text as a screen reader's editable-text interface does.
void setTextAccessibly(QWidget* field, const char* text) {
    // Replaces the first character of the text with text.
    QAccessible::queryAccessibleInterface(field)->editableTextInterface()->replaceText(0, 1, text);
}

void typeIntoEveryField(MainWindow& window) {
    // Types "9" into row 0's name, the counter start field of row 1, the quantity field and the
    // table name field.
    ColumnTable& table = window.columnTable();
    for (QLineEdit* field :
         {rowOf(window, 0).nameField, rowOf(window, 1).column->state<CounterState>().fields[0],
          table.quantityField(), table.tableNameField()})
        QTest::keyClicks(field, "9");
}

// Each entry is one route into the window: actions triggered, commands dispatched, keyboard
// shortcuts, context menu entries, delete buttons pressed three ways, type list changes, typing
// and accessible text edits. Each route becomes one BusyTableTest instance.
const WindowAction tableChanges[] = {
    {"AddColumnAction", [](MainWindow& w) { w.commandBar().action(addColumnButton)->trigger(); }},
    {"FlushAction", [](MainWindow& w) { w.commandBar().action(flushColumnsButton)->trigger(); }},
    {"SecondExportAction", [](MainWindow& w) { w.commandBar().action(exportXml)->trigger(); }},
    {"AddColumnCommand", [](MainWindow& w) { w.commandBar().dispatch(addColumnButton); }},
    {"FlushCommand", [](MainWindow& w) { w.commandBar().dispatch(flushColumnsButton); }},
    {"SecondExportCommand", [](MainWindow& w) { w.commandBar().dispatch(exportSql); }},
    {"AddColumnShortcut",
     [](MainWindow& w) { QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier); }},
    {"FlushShortcut",
     [](MainWindow& w) {
         QTest::keyClick(&w, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
     }},
    {"OpenDescriptionShortcut",
     [](MainWindow& w) { QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier); }},
    {"SaveDescriptionShortcut",
     [](MainWindow& w) { QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier); }},
    {"OpenDescriptionCommand",
     [](MainWindow& w) { w.commandBar().dispatch(openDescriptionCommand); }},
    {"SaveDescriptionCommand",
     [](MainWindow& w) { w.commandBar().dispatch(saveDescriptionCommand); }},
    {"ContextMenuEntries",
     [](MainWindow& w) {
         for (QAction* entry : w.contextMenu().actions()) {
             // Every context menu entry is triggered except the one shared with aboutButton.
             if (entry != w.commandBar().action(aboutButton))
                 entry->trigger();
         }
     }},
    {"DeleteButtonClicked", [](MainWindow& w) { rowOf(w, 0).deleteButton->click(); }},
    {"DeleteButtonPressedAccessibly",
     [](MainWindow& w) { pressAccessibly(rowOf(w, 1).deleteButton); }},
    {"DeleteButtonEvent",
     [](MainWindow& w) { w.columnTable().onWidgetEvent(rowOf(w, 0).deleteButton); }},
    {"TypeListSelected", [](MainWindow& w) { rowOf(w, 0).typeList->setCurrentIndex(city); }},
    {"TypeListKey", [](MainWindow& w) { QTest::keyClick(rowOf(w, 1).typeList, Qt::Key_Down); }},
    {"TypedIntoFields", typeIntoEveryField},
    {"NameSetAccessibly", [](MainWindow& w) { setTextAccessibly(rowOf(w, 1).nameField, "x"); }},
    {"QuantitySetAccessibly",
     [](MainWindow& w) { setTextAccessibly(w.columnTable().quantityField(), "7"); }},
};

// Two counters, "id" and "copy", both from 1, and the focus in the second row's name field.
class BusyTableTest : public LongExportTest, public ::testing::WithParamInterface<WindowAction> {
protected:
    // A second counter, "copy", starting at 1, over 10,000 rows. The window must be active so
    // shortcuts and focus reach it, and the focus starts in row 1's name field so the focus check
    // can compare against it later.
    void SetUp() override {
        LongExportTest::SetUp();
        table().addColumn();
        rowOf(window, 1).nameField->setText("copy");
        rowOf(window, 1).typeList->setCurrentIndex(incremental);
        rowOf(window, 1).column->state<CounterState>().fields[0]->setText("1");
        setQuantity("10000");
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        rowOf(window, 1).nameField->setFocus();
    }

    // Every text and type the user sees in the table.
    std::vector<std::string> tableState() {
        // The state taken before the export must equal the state taken during it and after it.
        std::vector<std::string> state{table().quantityField()->text().toStdString(),
                                       table().tableNameField()->text().toStdString()};
        for (const auto& row : table().rows())
            state.push_back(std::to_string(row->column->typeIndex()) + " " +
                            std::to_string(row->typeList->currentIndex()));
        for (auto* field : table().scrollingArea()->widget()->findChildren<QLineEdit*>())
            state.push_back(field->text().toStdString());
        return state;
    }
    std::vector<QObject*> controls() {
        // The scrolling area's widget, the quantity and table name fields, and six command-bar
        // actions.
        std::vector<QObject*> all{table().scrollingArea()->widget(), table().quantityField(),
                                  table().tableNameField()};
        for (int id : {exportSql, exportXml, addColumnButton, flushColumnsButton,
                       saveDescriptionCommand, openDescriptionCommand})
            all.push_back(window.commandBar().action(id));
        return all;
    }
    static bool enabled(QObject* control) {
        // Actions are checked by their own flag; every other entry of controls() is a widget.
        if (auto* action = qobject_cast<QAction*>(control))
            return action->isEnabled();
        return static_cast<QWidget*>(control)->isEnabled();
    }
    // Exports the two counters to data.sql, running act once the first rows are built.
    void exportRunning(const std::function<void()>& act) {
        // The export is started by Ctrl+E in the focused name field. onWait runs act once the
        // build has started, and test::waitForExportEnd returns only after the export is over.
        dialogs.saveChoices.push_back({path("data.sql"), 0});
        useProgress([act](CallbackProgress& progress) { progress.onWait = act; });
        QTest::keyClick(rowOf(window, 1).nameField, Qt::Key_E, Qt::ControlModifier);
        test::waitForExportEnd();
    }
    static std::string expectedSql() {
        // Both columns count alike, so row i reads VALUES('i','i'); row 1 is VALUES('1','1').
        std::string text;
        for (int i = 1; i <= 10000; ++i)
            text += "INSERT `mytable` (`id`,`copy`) VALUES('" + std::to_string(i) + "','" +
                    std::to_string(i) + "'); \r\n";
        return text;
    }
};

TEST_F(BusyTableTest, EveryControlIsDisabledDuringTheExportAndEnabledWithTheFocusBackAfter) {
    QLineEdit* focused = rowOf(window, 1).nameField;
    std::vector<QObject*> enabledDuring;
    // The controls found enabled while the build runs are collected; none may be.
    exportRunning([&] {
        for (QObject* control : controls()) {
            if (enabled(control))
                enabledDuring.push_back(control);
        }
    });
    EXPECT_TRUE(enabledDuring.empty());
    for (QObject* control : controls())
        EXPECT_TRUE(enabled(control)) << control->objectName().toStdString();
    // The focus returns to the field that held it before the export.
    EXPECT_EQ(window.focusWidget(), focused);
    EXPECT_EQ(readFile(path("data.sql")), expectedSql());
}

TEST_P(BusyTableTest, NothingChangesTheTableWhileAnExportReadsIt) {
    const std::vector<std::string> before = tableState();
    std::vector<std::string> during;
    // The action runs during the build, and the state is taken right after it, while the export is
    // still running.
    exportRunning([&] {
        GetParam().act(window);
        during = tableState();
    });
    EXPECT_EQ(during, before);
    EXPECT_EQ(tableState(), before);
    EXPECT_EQ(readFile(path("data.sql")), expectedSql());
    EXPECT_EQ(filesInFolder(), std::vector<std::filesystem::path>{path("data.sql")});
    EXPECT_TRUE(dialogs.messages.empty());
    // A single save request shows that no second export started and no description was saved.
    EXPECT_EQ(dialogs.saveRequests.size(), 1u) << "no second export, no description saved";
    EXPECT_TRUE(dialogs.openRequests.empty());
}

// Names each instance after its route, such as
// Routes/BusyTableTest.NothingChangesTheTableWhileAnExportReadsIt/FlushShortcut.
INSTANTIATE_TEST_SUITE_P(Routes, BusyTableTest, ::testing::ValuesIn(tableChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExportProgressDialog, TheFirstReportAfterTheDelayShowsTheWindowWithTheTotal) {
    // With a 0 ms delay, the first report after started(3) shows the window, and the report
    // answers "go on".
    ExportProgressDialog progress("Exporting XML...", std::chrono::milliseconds(0));
    progress.started(3);
    EXPECT_TRUE(progress.rowsDone(0, 3));
    QProgressDialog* shown = visibleProgressDialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->labelText(), "Exporting XML...\n0 of 3 rows");
    EXPECT_TRUE(shown->isModal());
}

TEST(ExportProgressDialog, StaysHiddenWhileTheBuildIsShort) {
    // With the default delay, a first report, with no call to started, leaves the window hidden
    // and still answers "go on".
    ExportProgressDialog progress("Exporting SQL...");
    EXPECT_TRUE(progress.rowsDone(4096, 100000));
    EXPECT_EQ(visibleProgressDialog(), nullptr);
}

} // namespace
} // namespace rowsmith
