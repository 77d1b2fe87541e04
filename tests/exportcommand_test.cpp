// The two export buttons, clicked on the real toolbar, with the save dialog answered by the test.
#include "app/exportcommand.h"
#include "app/mainwindow.h"
#include "columns/typetable.h"
#include "core/exportprogress.h"
#include "core/usernames.h"
#include "generators/typeeditor.h"
#include "tests/support/files.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/otheruser.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/scriptedtypes.h"
#include "tests/support/tabletext.h"
#include "tests/support/toolbarclicks.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::clickToolbarButton;
using test::FileSizeLimit;
using test::ProtocolEntry;
using test::protocolLog;
using test::readFile;
using test::RecordingDialogs;
using test::ShownMessage;

// The filter index of the clipboard entry, the second of the two filters the first dialog is
// expected to offer; 0 picks the kind's own file filter.
constexpr int toClipboard = 1;
// The expected SQL text for the two rows scripted in SetUp (id 1 and 2, name Tom and Bo): one
// INSERT per row into `mytable`, each ending in a space and CRLF.
const std::string twoSqlRows = "INSERT `mytable` (`id`,`name`) VALUES('1','Tom'); \r\n"
                               "INSERT `mytable` (`id`,`name`) VALUES('2','Bo'); \r\n";
// The same two rows as XML, all on one line: one line element per row, with attributes named after
// the columns.
const std::string twoXmlRows =
    "<mytable><line id=\"1\" name=\"Tom\" /><line id=\"2\" name=\"Bo\" /></mytable>";

// What differs between the two export buttons, so that each parameterized test runs once per kind
// with the button label, the extension, the full text and the text of an export with no rows.
struct Kind {
    const char* button;
    const char* extension;
    const std::string* twoRows;
    const char* noRows;
};
// With no rows, SQL delivers an empty text, while XML still delivers the empty root element.
const Kind sql{"Export (SQL)", ".sql", &twoSqlRows, ""};
const Kind xml{"Export (XML)", ".xml", &twoXmlRows, "<mytable></mytable>"};

// Binary mode writes the text byte for byte, and the temporary stream closes at the end of the
// statement, so the file is complete before any export reads or replaces it.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class ExportCommandTest : public ::testing::Test {
protected:
    // Every test starts from the same state: no remembered folder, an empty protocol log, a known
    // clipboard text, and a two-column table (id, name) scripted to make two rows.
    void SetUp() override {
        forgetRememberedFolder();
        protocolLog().clear();
        // Later checks compare the clipboard against "before" to prove that an export copied
        // nothing.
        QGuiApplication::clipboard()->setText("before");
        window.columnTable().rows()[0]->nameField->setText("id");
        // Row 1 is only used after this call adds it.
        window.columnTable().addColumn();
        window.columnTable().rows()[1]->nameField->setText("name");
        // Gives each column its values in row order: the id column makes "1", "2" and the name
        // column makes "Tom", "Bo".
        test::scriptColumns(window.columnTable(), {{"1", "2"}, {"Tom", "Bo"}});
        setQuantity("2");
    }

    // Clears the field and then types, so the field receives key input the way a user would give
    // it.
    void setQuantity(const char* text) {
        window.columnTable().quantityField()->clear();
        QTest::keyClicks(window.columnTable().quantityField(), text);
    }
    std::string inFolder(const std::string& name) const {
        return folder.path().toStdString() + "/" + name;
    }
    std::string folderPath() const { return folder.path().toStdString() + "/"; }
    // Clicks the button with the dialog answered by choice; returns the folder it opened in.
    std::string exportTo(const Kind& kind, SaveChoice choice) {
        // Each click uses one queued choice, so a test queues exactly one choice per exportTo
        // call.
        dialogs.saveChoices.push_back(std::move(choice));
        clickToolbarButton(window, kind.button);
        // Returns an empty string when no save dialog has been asked for; otherwise it returns the
        // folder of the latest request.
        return dialogs.saveRequests.empty() ? std::string() : dialogs.saveRequests.back().folder;
    }
    QStringList filesInFolder() const {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // The messages the export sent, in the order sent.
    std::vector<std::string> exportMessages() const {
        // "ctor" entries are dropped, so only value-maker creations and end-of-export notices are
        // compared; with two columns a full export logs "valueMaker" twice and then "exported"
        // twice.
        std::vector<std::string> messages;
        for (const auto& entry : protocolLog()) {
            if (entry.message != "ctor")
                messages.push_back(entry.message);
        }
        return messages;
    }
    // Ends in "/" to match the form in which the dialog's folder and rememberedFolder() are
    // compared.
    std::string executableFolder() const {
        return QCoreApplication::applicationDirPath().toStdString() + "/";
    }

    // Members are built in declaration order, so dialogs and folder exist before the window is
    // built and are destroyed after it.
    RecordingDialogs dialogs;
    QTemporaryDir folder;
    MainWindow window{test::scriptedTypes()};
};

// Each TEST_P of this fixture runs twice, once with sql and once with xml.
class ExportKindTest : public ExportCommandTest, public ::testing::WithParamInterface<Kind> {};

// SetUp forgot the remembered folder, so the first dialog must open in the executable's folder;
// the suggested name and the first filter depend on the kind, and the clipboard entry "c.c" comes
// second.
TEST_P(ExportKindTest, FirstDialogOpensInTheExecutablesFolderWithTheKindsSettings) {
    exportTo(GetParam(), {});
    const bool isSql = GetParam().extension == std::string(".sql");
    const SaveRequest expected{"Export SQL as...",
                               executableFolder(),
                               isSql ? "unknown.sql" : "unknkown.xml",
                               {{isSql ? "SQL (*.sql)" : "XML (*.xml)", isSql ? "*.sql" : "*.xml"},
                                {"To CLIPBOARD", "c.c"}}};
    // Exactly one dialog is expected for one click.
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0], expected);
}

// A blank name with filter -1 and an empty choice both end the dialog without a target. Each
// export still builds (2 makers plus 2 notices), so the two exports log 8 messages, yet nothing is
// copied, no folder is remembered and no box is shown.
TEST_P(ExportKindTest, CancellingStillBuildsTheTextButDeliversNothing) {
    exportTo(GetParam(), {"   ", -1});
    exportTo(GetParam(), {});
    EXPECT_EQ(exportMessages(),
              (std::vector<std::string>{"valueMaker", "valueMaker", "exported", "exported",
                                        "valueMaker", "valueMaker", "exported", "exported"}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_EQ(rememberedFolder(), executableFolder());
    EXPECT_TRUE(dialogs.messages.empty());
}

// The name "data" gets the kind's extension, and the folder holds only that one file afterwards,
// so no temporary file is left behind.
TEST_P(ExportKindTest, SavesExactlyTheTextIntoTheChosenFile) {
    exportTo(GetParam(), {inFolder("data"), 0});
    EXPECT_EQ(readFile(inFolder("data") + GetParam().extension), *GetParam().twoRows);
    EXPECT_EQ(filesInFolder().size(), 1);
    EXPECT_TRUE(dialogs.messages.empty());
}

// Choosing the clipboard filter ignores the typed name entirely: no file is written and the
// remembered folder stays put.
TEST_P(ExportKindTest, ClipboardGetsTheTextAndTheFileNameIsIgnored) {
    exportTo(GetParam(), {inFolder("data"), toClipboard});
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), *GetParam().twoRows);
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_EQ(rememberedFolder(), executableFolder());
}

// With quantity 0 the file export and the clipboard export each deliver the kind's noRows text;
// the second export's name "ignored" produces no file because the clipboard filter was chosen.
TEST_P(ExportKindTest, ZeroRowsAreDeliveredAsTheTextWithoutRows) {
    setQuantity("0");
    exportTo(GetParam(), {inFolder("empty"), 0});
    exportTo(GetParam(), {inFolder("ignored"), toClipboard});
    const QString written = QString("empty") + GetParam().extension;
    EXPECT_EQ(filesInFolder(), QStringList{written});
    EXPECT_EQ(readFile(inFolder(written.toStdString())), GetParam().noRows);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), GetParam().noRows);
    // No value maker where there is no row, and every column hears that each export ended.
    EXPECT_EQ(exportMessages(), std::vector<std::string>(4, "exported"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExportKindTest, ::testing::Values(sql, xml));

// A name typed into the dialog and the single file name that the export must leave in the folder.
struct ExtensionCase {
    const Kind* kind;
    const char* chosen;
    const char* written;
};

class ExtensionTest : public ExportCommandTest,
                      public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(ExtensionTest, TheExtensionIsAppendedUnlessTheNameEndsInItExactly) {
    exportTo(*GetParam().kind, {inFolder(GetParam().chosen), 0});
    EXPECT_EQ(filesInFolder(), QStringList{GetParam().written});
}

// The extension counts as present only on an exact, case-sensitive tail match: "data.SQL" becomes
// "data.SQL.sql", another kind's extension is kept and added to, and spaces stay as typed.
INSTANTIATE_TEST_SUITE_P(Names, ExtensionTest,
                         ::testing::Values(ExtensionCase{&sql, "data", "data.sql"},
                                           ExtensionCase{&sql, "data.sql", "data.sql"},
                                           ExtensionCase{&sql, "data.SQL", "data.SQL.sql"},
                                           ExtensionCase{&sql, "data.txt", "data.txt.sql"},
                                           ExtensionCase{&sql, "data.xml", "data.xml.sql"},
                                           ExtensionCase{&xml, "data", "data.xml"},
                                           ExtensionCase{&xml, "data.xml", "data.xml"},
                                           ExtensionCase{&xml, "data.XML", "data.XML.xml"},
                                           ExtensionCase{&xml, " data .sql ", " data .sql .xml"}));

// Only a file export moves the remembered folder. Trace: saving first/a makes the next dialog open
// in first/. The clipboard export and the cancel leave it there, so they also open in first/.
// Saving second/b moves it, so the last dialog opens in second/.
TEST_F(ExportCommandTest, TheNextDialogOpensInTheFolderOfTheLastFileName) {
    QDir(folder.path()).mkdir("first");
    QDir(folder.path()).mkdir("second");
    exportTo(sql, {inFolder("first/a"), 0});
    EXPECT_EQ(exportTo(xml, {inFolder("second/ignored"), toClipboard}), inFolder("first/"));
    EXPECT_EQ(exportTo(sql, {}), inFolder("first/"));
    EXPECT_EQ(exportTo(xml, {inFolder("second/b"), 0}), inFolder("first/"));
    EXPECT_EQ(exportTo(sql, {}), inFolder("second/"));
}

TEST_F(ExportCommandTest, AFileThatCannotBeCreatedIsReportedAndItsFolderRemembered) {
    // A regular file in place of a folder: no user, root included, can create a file inside it.
    writeFile(inFolder("plain"), "x");
    // The create fails because "plain" is a regular file, and the export shows the create error.
    exportTo(sql, {inFolder("plain/data"), 0});
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{{MessageIcon::Error, "Error",
                                                            "Can't create file.\nDisk error."}}));
    // The folder part of the chosen name is remembered even though the file could not be created.
    EXPECT_EQ(exportTo(sql, {}), inFolder("plain/"));
    // The file that blocked the path is left unchanged.
    EXPECT_EQ(readFile(inFolder("plain")), "x");
}

TEST_F(ExportCommandTest, AnExistingFileIsReplacedOnlyAfterAYes) {
    writeFile(inFolder("data.sql"), "earlier");
    // Answers are used in order: the first replace question gets "no" and the second gets "yes".
    dialogs.answers = {false, true};
    exportTo(sql, {inFolder("data"), 0});
    EXPECT_EQ(readFile(inFolder("data.sql")), "earlier");
    // Typing "data.sql" or "data" names the same target, so both exports ask the same question
    // about the full path.
    exportTo(sql, {inFolder("data.sql"), 0});
    EXPECT_EQ(readFile(inFolder("data.sql")), twoSqlRows);

    const test::AskedQuestion question{
        "Replace file", inFolder("data.sql") + " already exists.\nDo you want to replace it?"};
    EXPECT_EQ(dialogs.questions, (std::vector<test::AskedQuestion>{question, question}));
    EXPECT_EQ(filesInFolder(), QStringList{"data.sql"});
    EXPECT_TRUE(dialogs.messages.empty());
}

// Under a 16 KiB file size limit, 100 rows of over 1000 bytes each cannot be written out. The
// export reports a write error, the earlier file survives, and no partial file stays in the
// folder.
TEST_F(ExportCommandTest, AFailedWriteIsReportedAndLeavesTheEarlierFileAsItWas) {
    writeFile(inFolder("data.sql"), "earlier");
    test::scriptColumns(window.columnTable(), {{std::string(1000, '1')}, {"x"}});
    setQuantity("100");
    dialogs.answers = {true};
    {
        // The limit lasts only to the end of the braces, so the checks below read files without
        // it.
        const FileSizeLimit limit(16 * 1024);
        exportTo(sql, {inFolder("data.sql"), 0});
    }
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{{MessageIcon::Error, "Error",
                                                            "Can't write file.\nDisk error."}}));
    EXPECT_EQ(readFile(inFolder("data.sql")), "earlier");
    EXPECT_EQ(filesInFolder(), QStringList{"data.sql"});
}

// A random source that can only ever make the name "Tombo": once it is handed out, every candidate
// is a repeat, and the export gives up instead of drawing for ever.
TEST_F(ExportCommandTest, UsernamesThatRunOutEndTheExportWithABoxAndLeaveTheEarlierFile) {
    writeFile(inFolder("data.sql"), "earlier");
    // The name column is scripted to fail with usernamesExhausted at its value 2, within the 3
    // rows asked for.
    test::ScriptedColumn& names = test::scripted(*window.columnTable().rows()[1]);
    names.failAt = 2;
    names.failure = test::ScriptedFailure::usernamesExhausted;
    setQuantity("3");
    dialogs.answers = {true};
    exportTo(sql, {inFolder("data.sql"), 0});

    EXPECT_EQ(dialogs.messages,
              (std::vector<ShownMessage>{{MessageIcon::Error, "Error",
                                          "Not enough unique usernames for that many rows."}}));
    EXPECT_EQ(readFile(inFolder("data.sql")), "earlier");
    EXPECT_EQ(filesInFolder(), QStringList{"data.sql"});
    // The columns made their makers, and they still heard that the export ended.
    EXPECT_EQ(exportMessages(),
              (std::vector<std::string>{"valueMaker", "valueMaker", "exported", "exported"}));
}

// The window's exports take the seed a test sets: a file holds exactly the text of the table's job
// with that seed, and so does every further export.
TEST_F(ExportCommandTest, AnExportWithASetSeedSavesTheTextOfTheJobWithThatSeed) {
    ColumnTable& table = window.columnTable();
    // Row 1 becomes a random price column with its second range field set to 1000000, so each of
    // the 3000 rows depends on random draws and equal files prove the seed was used.
    table.rows()[1]->typeList->setCurrentIndex(type::randomPrice);
    table.rows()[1]->column->state<RangeState>().fields[1]->setText("1000000");
    setQuantity("3000");
    table.setExportSeed(20261212);
    exportTo(sql, {inFolder("first"), 0});
    exportTo(sql, {inFolder("second"), 0});

    const std::string expected = test::wholeSql(table);
    EXPECT_EQ(readFile(inFolder("first.sql")), expected);
    EXPECT_EQ(readFile(inFolder("second.sql")), expected);
    table.setExportSeed(20261213);
    // Changing the seed changes the text, so the equal files above are not equal by accident.
    EXPECT_NE(test::wholeSql(table), expected);
}

// Parameter 0 exports to a file and 1 to the clipboard.
class MemoryRefusalTest : public ExportCommandTest, public ::testing::WithParamInterface<int> {};

// A text of terabytes: the clipboard cannot hold it, the disk cannot take it.
TEST_P(MemoryRefusalTest, TooManyRowsAreRefusedAfterOneRowAndNothingIsDelivered) {
    writeFile(inFolder("data.sql"), "earlier");
    test::scriptColumns(window.columnTable(), {{std::string(1000, '1')}, {"x"}});
    // 2147483647 is the largest 32-bit row count; with an id of 1000 characters per row, the text
    // runs into terabytes.
    setQuantity("2147483647");
    dialogs.answers = {true};
    exportTo(sql, {inFolder("data.sql"), GetParam()});

    // The refusal names the resource of the chosen destination: memory for the clipboard and disk
    // space for a file.
    const std::string refusal = GetParam() == toClipboard
                                    ? "Not enough memory to export that many rows."
                                    : "Not enough disk space to export that many rows.";
    EXPECT_EQ(dialogs.messages,
              (std::vector<ShownMessage>{{MessageIcon::Error, "Error", refusal}}));
    EXPECT_EQ(exportMessages(),
              (std::vector<std::string>{"valueMaker", "valueMaker", "exported", "exported"}));
    EXPECT_EQ(readFile(inFolder("data.sql")), "earlier");
    EXPECT_EQ(filesInFolder(), QStringList{"data.sql"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

TEST_P(MemoryRefusalTest, AValueThatCannotBeHadEndsTheExportWithoutDelivering) {
    writeFile(inFolder("data.xml"), "earlier");
    // Failing at value 1 with the failure kind left as is ends the build with the memory message,
    // whichever destination was chosen.
    test::scripted(*window.columnTable().rows()[1]).failAt = 1;
    dialogs.answers = {true};
    exportTo(xml, {inFolder("data.xml"), GetParam()});

    EXPECT_EQ(dialogs.messages,
              (std::vector<ShownMessage>{
                  {MessageIcon::Error, "Error", "Not enough memory to export that many rows."}}));
    EXPECT_EQ(exportMessages(),
              (std::vector<std::string>{"valueMaker", "valueMaker", "exported", "exported"}));
    EXPECT_EQ(readFile(inFolder("data.xml")), "earlier");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

INSTANTIATE_TEST_SUITE_P(ToFileAndToClipboard, MemoryRefusalTest, ::testing::Values(0, 1));

TEST_F(ExportCommandTest, TheReplaceQuestionComesBeforeTheBuildAndANoStillBuilds) {
    writeFile(inFolder("data.sql"), "earlier");
    std::size_t messagesBeforeQuestion = 99;
    // Records how many messages were logged when the replace question appears. The initial 99
    // stays unless the question is asked, and the expected 0 shows that no value maker existed
    // yet.
    dialogs.onQuestion = [&] { messagesBeforeQuestion = exportMessages().size(); };
    dialogs.answers = {false};
    exportTo(sql, {inFolder("data.sql"), 0});

    EXPECT_EQ(messagesBeforeQuestion, 0u);
    // After the "no", the build still runs with both makers and both notices, but nothing is
    // written.
    EXPECT_EQ(exportMessages(),
              (std::vector<std::string>{"valueMaker", "valueMaker", "exported", "exported"}));
    EXPECT_EQ(readFile(inFolder("data.sql")), "earlier");
    EXPECT_EQ(filesInFolder(), QStringList{"data.sql"});
}

class KeptModeTest : public ExportCommandTest, public ::testing::WithParamInterface<int> {};

// The replaced file ends with the mode the earlier file had, even 0444, where the owner may not
// write the file.
TEST_P(KeptModeTest, AReplacedFileKeepsItsPermissionBits) {
    writeFile(inFolder("data.sql"), "earlier");
    const auto mode = static_cast<std::filesystem::perms>(GetParam());
    std::filesystem::permissions(inFolder("data.sql"), mode);
    dialogs.answers = {true};
    exportTo(sql, {inFolder("data.sql"), 0});

    EXPECT_EQ(readFile(inFolder("data.sql")), twoSqlRows);
    EXPECT_EQ(std::filesystem::status(inFolder("data.sql")).permissions(), mode);
    EXPECT_TRUE(dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptModeTest, ::testing::Values(0640, 0444));

TEST_F(ExportCommandTest, AFifoIsWrittenIntoWithoutAQuestionAndStaysAFifo) {
    ASSERT_EQ(mkfifo(inFolder("pipe.xml").c_str(), 0600), 0);
    // The reader runs on its own thread (launch::async) and opens the fifo for reading, so the
    // export's open for writing can complete; reader.get() waits for the full text.
    auto reader = std::async(std::launch::async, [this] { return readFile(inFolder("pipe.xml")); });
    exportTo(xml, {inFolder("pipe"), 0});

    EXPECT_EQ(reader.get(), twoXmlRows);
    // The export wrote into the existing node, asked no replace question, and created no second
    // entry such as a temporary file.
    EXPECT_TRUE(std::filesystem::is_fifo(inFolder("pipe.xml")));
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path().toStdString()), {}),
              1);
}

// A directory bearing the target name: no replace question is asked, the create error is shown,
// and the build still runs through both columns.
TEST_F(ExportCommandTest, ATargetThatIsNoFileIsRefusedAndTheBuildStillRuns) {
    std::filesystem::create_directory(inFolder("folder.sql"));
    exportTo(sql, {inFolder("folder.sql"), 0});

    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{{MessageIcon::Error, "Error",
                                                            "Can't create file.\nDisk error."}}));
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(exportMessages(),
              (std::vector<std::string>{"valueMaker", "valueMaker", "exported", "exported"}));
    EXPECT_TRUE(std::filesystem::is_directory(inFolder("folder.sql")));
}

// The name must work both for the first save and for the replacement, and only that one file may
// remain.
TEST_F(ExportCommandTest, TheLongestNameTheFolderAllowsIsSavedAndReplaced) {
    const std::string name = std::string(251, 'a') + ".sql"; // 255 bytes
    exportTo(sql, {inFolder(name), 0});
    dialogs.answers = {true};
    exportTo(sql, {inFolder(name), 0});

    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(readFile(inFolder(name)), twoSqlRows);
    EXPECT_EQ(filesInFolder(), QStringList{QString::fromStdString(name)});
}

// Root's file, writable by all, exported as another user in a folder where that user may create
// no file (0555), or may create one but not put it in the place of root's (1777, sticky).
class InPlaceTest : public ExportCommandTest, public ::testing::WithParamInterface<int> {};

TEST_P(InPlaceTest, AWritableFileThatCannotBeReplacedIsWrittenWithoutAnError) {
    // whyNotAsNobody returns a reason when the test cannot run as the other user, and the test is
    // then skipped.
    if (const std::string why = test::whyNotAsNobody(); !why.empty())
        GTEST_SKIP() << why;
    const std::string shared = inFolder("shared");
    // The temporary folder must be searchable by the other user before it can reach shared.
    ASSERT_EQ(chmod(folder.path().toStdString().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    writeFile(shared + "/data.sql", "earlier");
    // The file is made writable by all before the folder's mode is narrowed to the parameter.
    ASSERT_EQ(chmod((shared + "/data.sql").c_str(), 0666), 0);
    ASSERT_EQ(chmod(shared.c_str(), static_cast<mode_t>(GetParam())), 0);
    dialogs.answers = {true};
    {
        // The export runs as the other user only inside these braces, so the checks below run as
        // before.
        const test::AsNobody nobody;
        exportTo(sql, {shared + "/data.sql", 0});
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(readFile(shared + "/data.sql"), twoSqlRows);
    // Hidden files are listed too, so a leftover temporary file would make this check fail.
    EXPECT_EQ(QDir(QString::fromStdString(shared)).entryList(QDir::Files | QDir::Hidden),
              QStringList{"data.sql"});
}

INSTANTIATE_TEST_SUITE_P(Folders, InPlaceTest, ::testing::Values(0555, 01777));

// Answers that the user cancelled once the export has waited a while, so that an export waiting
// for a target that never comes ends.
class PatientProgress final : public ExportProgress {
public:
    // Goes on for the first 19 reports and answers "cancelled" from the 20th, since ++checks_ < 20
    // turns false when checks_ reaches 20.
    bool rowsDone(std::int32_t, std::int32_t) override { return ++checks_ < 20; }

private:
    int checks_ = 0;
};

// A device node of a number no driver serves (60, kept for local use) cannot be opened (ENXIO),
// as /dev/tty without a controlling terminal.
TEST_F(ExportCommandTest, ADeviceThatCannotBeOpenedIsReportedAtOnceAndTheBuildStillRuns) {
    // Making a device node needs privileges, and the test is skipped without them.
    if (mknod(inFolder("device.sql").c_str(), S_IFCHR | 0600, makedev(60, 0)) != 0)
        GTEST_SKIP() << "the process may not make device nodes";
    // O_NONBLOCK keeps the probe from waiting. If the open succeeds, a driver serves the number
    // and the case cannot be shown here.
    if (const int fd = open(inFolder("device.sql").c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) {
        close(fd);
        GTEST_SKIP() << "a driver serves device number 60 here";
    }
    // Every progress window of this export is a PatientProgress, so any wait for the device ends
    // after 20 reports.
    dialogs.makeProgress = [](const std::string&) { return std::make_unique<PatientProgress>(); };
    exportTo(sql, {inFolder("device.sql"), 0});

    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{{MessageIcon::Error, "Error",
                                                            "Can't create file.\nDisk error."}}));
    EXPECT_EQ(exportMessages(),
              (std::vector<std::string>{"valueMaker", "valueMaker", "exported", "exported"}));
}

TEST_F(ExportCommandTest, AWriteThatFailsMidStreamEndsTheBuildAndLeavesTheEarlierFile) {
    writeFile(inFolder("data.sql"), "earlier");
    // About 60 MB of text in chunks of a few MB, against a limit of 6 MB.
    test::scriptColumns(window.columnTable(), {{std::string(1000, '1')}, {"x"}});
    setQuantity("60000");
    dialogs.answers = {true};
    {
        // A limit of 6 MiB lets the first chunks through, so the failure comes in the middle of
        // the stream.
        const FileSizeLimit limit(6 * 1024 * 1024);
        exportTo(sql, {inFolder("data.sql"), 0});
    }
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{{MessageIcon::Error, "Error",
                                                            "Can't write file.\nDisk error."}}));
    const auto messages = exportMessages();
    // Only the end notices are counted: each of the two columns must hear once that the export
    // ended.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "exported"), 2);
    EXPECT_EQ(readFile(inFolder("data.sql")), "earlier");
    EXPECT_EQ(filesInFolder(), QStringList{"data.sql"});
}

} // namespace
} // namespace rowsmith
