// rowsmith-generate as its users meet it: the built program run as a child process, its output,
// error lines and exit statuses, signals, pipes and a terminal; its SQL loaded into MariaDB.
#include "cli/progressline.h"
#include "core/tabledescription.h"
#include "core/usernames.h"
#include "core/wordlists.h"
#include "engine/descriptionjob.h"
#include "tests/support/files.h"
#include "tests/support/mariadbserver.h"
#include "tests/support/wholetext.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::readFile;

// The built program's path, fixed when the test is compiled; inProcess and the list test also take
// its parent folder as the place where the word lists lie.
const std::string program = ROWSMITH_GENERATE;
// Every command-line error is followed by this hint, while errors about files or descriptions, as
// in MissingDescription and UnknownType, end without it.
const std::string tryHelp = "Try 'rowsmith-generate --help' for more information.\n";

// The table of the export benchmark: a counter, prices, word lists, unique usernames, lorem ipsum
// and a number range.
const std::string mixA = readFile(ROWSMITH_TEST_DATA_DIR "/mixA.json");

// Mix A without its usernames.
const std::string withoutUsernames = R"json({
  "version": 1,
  "table": "customers",
  "quantity": "1000",
  "columns": [
    {"name": "id", "type": "Incremental", "attributes": {"Start from": "1"}},
    {"name": "price", "type": "Random price", "attributes": {"From": "9.99", "To": "19.99"}},
    {"name": "city", "type": "City"},
    {"name": "email", "type": "eMail"},
    {"name": "words", "type": "Lorem ipsum", "attributes": {"Maximum of words": "5"}}
  ]
}
)json";

// The result of one run: only one of status and signal leaves its default, since a process either
// exits or is ended by a signal, so a status of -1 means a signal ended it.
struct Finished {
    int status = -1; // the exit status, when the program exited
    int signal = 0;  // the signal that ended it, when one did
    std::string out;
    std::string err;
};

// Reads what is there on fd into text; false at its end (a terminal's end reads as EIO).
bool readSome(int fd, std::string& text) {
    char buffer[65536];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    // A read cut short by a signal (EINTR) counts as more to come, so callers loop and read again;
    // a read of zero bytes or any other error ends the stream.
    return got > 0 || (got < 0 && errno == EINTR);
}

// The program running as a child process, its standard output and error read through pipes (or
// its standard error through a terminal).
class Child {
public:
    // Where the child's standard error goes: a pipe, or the slave side of a pseudo-terminal so
    // that the program sees a terminal there, as ShowsProgressOnlyOnATerminal needs.
    enum class Err { Pipe, Terminal };

    // Starts the executable at once with the arguments as argv[1] onward; tests that need
    // redirections or pipes pass /bin/bash as the executable and a -c script among the arguments.
    explicit Child(const std::vector<std::string>& arguments, Err err = Err::Pipe,
                   const std::string& executable = program) {
        int out[2];
        int errEnds[2];
        // Close-on-exec: the program must hold no reading end of its own output.
        EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
        if (err == Err::Terminal) {
            // openpty puts the master, which the parent reads, in errEnds[0] and the slave, which
            // becomes the child's standard error, in errEnds[1]; it takes no close-on-exec flag,
            // so the master is marked on the next line.
            EXPECT_EQ(openpty(&errEnds[0], &errEnds[1], nullptr, nullptr, nullptr), 0);
            fcntl(errEnds[0], F_SETFD, FD_CLOEXEC);
        } else {
            EXPECT_EQ(pipe2(errEnds, O_CLOEXEC), 0);
        }
        pid_ = fork();
        if (pid_ == 0) {
            // dup2 gives the copies on descriptors 1 and 2 no close-on-exec flag, so they survive
            // execv while the originals made with O_CLOEXEC are closed by it.
            dup2(out[1], STDOUT_FILENO);
            dup2(errEnds[1], STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(executable.c_str())};
            for (const auto& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(executable.c_str(), argv.data());
            // Reached only when execv fails; _exit ends the forked copy without running the test
            // process's exit handlers or flushing its buffers, and 127 is the status a shell gives
            // a command it can't run.
            _exit(127);
        }
        // The parent keeps only reading ends: while it held a writing end, a read would never see
        // end of file and finish would wait forever.
        close(out[1]);
        close(errEnds[1]);
        out_ = out[0];
        err_ = errEnds[0];
    }

    pid_t pid() const { return pid_; }

    // Reads standard error until it holds text.
    void waitForErr(const std::string& text) {
        // Stops at the stream's end too, so a program that ends without printing the text does not
        // hang the test; what is read stays in finished_.err for finish.
        while (finished_.err.find(text) == std::string::npos && readSome(err_, finished_.err)) {
        }
    }
    // Reads bytes of standard output, then closes it, as a reader that goes away does.
    std::string readOutAndClose(std::size_t bytes) {
        std::string text;
        // One read may take more than asked for, so the text is cut to bytes below; once the
        // reading end is closed, the program's next write to standard output raises SIGPIPE.
        while (text.size() < bytes && readSome(out_, text)) {
        }
        closeFd(out_);
        return text.substr(0, bytes);
    }

    // Reads both streams to their ends and waits for the program.
    Finished finish() {
        // Both streams are drained together through poll, so a program that fills the pipe of one
        // while the test waits on the other can't block; the loop ends when both ends are closed.
        while (out_ >= 0 || err_ >= 0)
            readReady();
        int wait = 0;
        // Reaped only after both streams ended; WIFEXITED and WIFSIGNALED then fill exactly one of
        // status and signal.
        waitpid(pid_, &wait, 0);
        if (WIFEXITED(wait))
            finished_.status = WEXITSTATUS(wait);
        if (WIFSIGNALED(wait))
            finished_.signal = WTERMSIG(wait);
        return finished_;
    }

private:
    static void closeFd(int& fd) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

    void readReady() {
        // A closed end holds -1, which poll skips and reports with no events, so only the open
        // ends are waited on; the timeout of -1 waits without limit.
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        poll(fds, 2, -1);
        // Any event counts, POLLHUP included: a hung-up end then reads zero bytes (or EIO on the
        // terminal) and is closed.
        if (fds[0].revents && !readSome(out_, finished_.out))
            closeFd(out_);
        if (fds[1].revents && !readSome(err_, finished_.err))
            closeFd(err_);
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    Finished finished_;
};

// Runs the program with both streams on pipes and waits for its end.
Finished run(const std::vector<std::string>& arguments) {
    return Child(arguments).finish();
}

// The names in a folder.
std::set<std::string> namesIn(const std::string& folder) {
    // A set, so the comparisons in the tests ignore the order directory_iterator gives.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Each test gets its own temporary folder, which QTemporaryDir removes with its contents when the
// test object is destroyed.
class GenerateTest : public ::testing::Test {
protected:
    // Writes a file of the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const {
        // The unnamed stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string path(const std::string& name) const {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }
    // text with "PATH" standing for the folder.
    std::string inFolder(std::string text) const {
        // Only the first "PATH" is replaced, which is enough since each expected text and argument
        // below holds it at most once.
        if (const auto at = text.find("PATH"); at != std::string::npos)
            text.replace(at, 4, folder.path().toStdString());
        return text;
    }

    QTemporaryDir folder;
};

// ---- Bad command lines and descriptions ---------------------------------------------------------

struct ErrorCase {
    const char* name;
    std::vector<std::string> arguments; // "TABLE" stands for a good description
    std::string description;            // written as TABLE when not empty
    // The expected exit status: 2 for a bad command line, a missing description or an unknown
    // type, 1 for MissingWordList.
    int status;
    std::string err; // "PATH" stands for the folder of the test's files
};

class GenerateErrorTest : public GenerateTest, public ::testing::WithParamInterface<ErrorCase> {};

// Word lists are looked up in the test's folder, which holds none, so mixA fails at cities.txt in
// MissingWordList, while every other case must fail with its own message before any list is read.
TEST_P(GenerateErrorTest, SaysWhatIsWrongInOneLineAndWritesNothing) {
    const ErrorCase& c = GetParam();
    const std::string table = write("table.json", c.description.empty() ? mixA : c.description);
    const std::string earlier = write("earlier.sql", "earlier text");
    // --output names a file that already exists, so every case also checks that a failing run
    // keeps it and creates nothing else; the case's arguments come after these.
    std::vector<std::string> arguments{"--output", earlier, "--lists", folder.path().toStdString()};
    for (const std::string& argument : c.arguments)
        arguments.push_back(argument == "TABLE" ? table : inFolder(argument));

    const Finished finished = run(arguments);

    EXPECT_EQ(finished.err, inFolder(c.err));
    EXPECT_EQ(finished.status, c.status);
    EXPECT_EQ(finished.out, "");
    // The earlier output keeps its text, and no temporary or new file is left in the folder.
    EXPECT_EQ(readFile(earlier), "earlier text");
    EXPECT_EQ(namesIn(folder.path().toStdString()),
              (std::set<std::string>{"table.json", "earlier.sql"}));
}

const std::string usage = "rowsmith-generate: ";

// A command line that is wrong: its line, then the hint at --help, and status 2.
ErrorCase usageError(const char* name, std::vector<std::string> arguments,
                     const std::string& what) {
    // The empty description stands for mixA in every usage error.
    return {name, std::move(arguments), {}, 2, usage + what + "\n" + tryHelp};
}

// The accepted ranges are those of a 32-bit signed row count and of an unsigned 64-bit seed, so
// each limit plus one is refused.
const std::string anyRows = " (expected 0 to 2147483647)";
const std::string anySeed = " (expected 0 to 18446744073709551615)";

const std::string unknownType = R"({"version": 1, "table": "t", "quantity": "5", "columns": [
  {"name": "a", "type": "City"}, {"name": "b", "type": "City"}, {"name": "c", "type": "Citty"}]})";

// The lambda turns each case's name into the last part of its test's name, such as UnknownType.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateErrorTest,
    ::testing::Values(
        usageError("UnknownFormat", {"--format", "json", "TABLE"},
                   "invalid format 'json' (expected 'sql' or 'xml')"),
        usageError("NegativeRows", {"--rows", "-1", "TABLE"},
                   "invalid number of rows '-1'" + anyRows),
        usageError("RowsBeyond32Bits", {"--rows", "2147483648", "TABLE"},
                   "invalid number of rows '2147483648'" + anyRows),
        usageError("RowsWithBlank", {"--rows", " 5", "TABLE"},
                   "invalid number of rows ' 5'" + anyRows),
        usageError("NoWorkers", {"--jobs", "0", "TABLE"},
                   "invalid number of jobs '0' (expected 1 to 256)"),
        usageError("SeedBeyond64Bits", {"--seed", "18446744073709551616", "TABLE"},
                   "invalid seed '18446744073709551616'" + anySeed),
        usageError("SeedWithSign", {"--seed", "+1", "TABLE"}, "invalid seed '+1'" + anySeed),
        usageError("EmptySeed", {"--seed=", "TABLE"}, "invalid seed ''" + anySeed),
        usageError("UnknownOption", {"--colour", "TABLE"}, "Unknown option 'colour'."),
        usageError("OptionWithoutValue", {"TABLE", "--rows"}, "Missing value after '--rows'."),
        usageError("NoDescription", {}, "missing table description (TABLE.json)"),
        usageError("TwoDescriptions", {"TABLE", "other.json"}, "extra operand 'other.json'"),
        ErrorCase{"MissingDescription",
                  {"PATH/none.json"},
                  {},
                  2,
                  usage + "PATH/none.json: No such file or directory\n"},
        ErrorCase{"UnknownType",
                  {"TABLE"},
                  unknownType,
                  2,
                  usage + "PATH/table.json:2:87: columns[2].type: unknown type \"Citty\"\n"},
        ErrorCase{"MissingWordList", {"TABLE"}, {}, 1, usage + "Couldn't open PATH/cities.txt.\n"}),
    [](const auto& info) { return info.param.name; });

// ---- Help and version --------------------------------------------------------------------------

TEST(GenerateInformation, HelpAndVersionGoToStandardOutput) {
    // Only the first line of --version is checked; whatever follows it may vary.
    const Finished version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out.substr(0, version.out.find('\n')),
              "rowsmith-generate (Rowsmith) " ROWSMITH_VERSION);

    const Finished help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Help must mention each option and the operand; their order and wording may vary.
    for (const char* option : {"--format", "--output", "--rows", "--jobs", "--lists", "--seed",
                               "--quiet", "--verbose", "--version", "TABLE.json"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// ---- Failures while the rows are written -------------------------------------------------------

struct WriteFailureCase {
    const char* name;
    std::string redirect; // of the program's descriptors, as the shell writes it
    std::vector<std::string> options;
    std::string err;
};

class GenerateWriteFailureTest : public GenerateTest,
                                 public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(GenerateWriteFailureTest, IsToldInOneLineWithStatusOne) {
    const WriteFailureCase& c = GetParam();
    // bash -c takes the script, then $0 (the program) and the words of "$@", so the script runs
    // the program with --rows 1000, the table and the case's options, and the redirection applies
    // to that command alone.
    std::vector<std::string> arguments{"-c",    "\"$0\" \"$@\" " + c.redirect,
                                       program, "--rows",
                                       "1000",  write("table.json", withoutUsernames)};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    // The script's status is that of its last command, the program's; /dev/full refuses every
    // write with ENOSPC.
    const Finished finished = Child(arguments, Child::Err::Pipe, "/bin/bash").finish();

    EXPECT_EQ(finished.err, c.err);
    EXPECT_EQ(finished.status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateWriteFailureTest,
    ::testing::Values(
        WriteFailureCase{"FullStandardOutput",
                         ">/dev/full",
                         {},
                         "rowsmith-generate: Can't write standard output: No space left on "
                         "device.\n"},
        WriteFailureCase{"ClosedStandardOutput",
                         ">&-",
                         {},
                         "rowsmith-generate: Can't write standard output: Bad file descriptor.\n"},
        WriteFailureCase{"FullDevice",
                         "",
                         {"--output", "/dev/full"},
                         "rowsmith-generate: Can't write /dev/full.\n"}),
    [](const auto& info) { return info.param.name; });

TEST_F(GenerateTest, AListThatIsNotUtf8IsUsedWithAWarningUnlessQuiet) {
    // The lists beside the program are copied so that the folder holds every list the description
    // needs, and cities.txt alone is then replaced.
    const std::string lists = std::filesystem::path(program).parent_path().string();
    for (const char* name : {"cities.txt", "email_name.txt", "email_domain.txt", "randomwords.txt"})
        std::filesystem::copy_file(lists + "/" + name, path(name));
    // The second line holds a byte that isn't valid UTF-8, which the warning reports by that
    // line's number.
    write("cities.txt", "Lyon\nN\xEEmes\n");
    const std::string table = write("table.json", withoutUsernames);

    const Finished warned = run({"--lists", folder.path().toStdString(), table});
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(warned.err, "rowsmith-generate: warning: cities.txt is not UTF-8 text (line 2).\n");
    // The bad byte reaches the SQL as the three UTF-8 bytes of the replacement character U+FFFD.
    EXPECT_NE(warned.out.find("'N\xEF\xBF\xBDmes'"), std::string::npos);

    const Finished quiet = run({"--quiet", "--lists", folder.path().toStdString(), table});
    // --quiet hides the warning, and the run still succeeds.
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

// ---- The output ---------------------------------------------------------------------------------

// The program's text for a description: in-process, with the word lists beside the program, a
// registry of usernames that is empty as at the program's start, and one worker.
std::string inProcess(const std::string& descriptionPath, ExportFormat format, std::uint64_t seed) {
    // Both calls change state global to this process; without clearing the registry, usernames
    // made by earlier tests in it would count as taken and the text would differ.
    setWordListFolder(std::filesystem::path(program).parent_path().string());
    clearUsernameRegistry();
    ExportJob job = exportJobOf(readTableDescriptionFile(descriptionPath), format, seed);
    // One worker, as --jobs 1 gives the program in the test below.
    job.workers = 1;
    return format == ExportFormat::Sql ? test::wholeSql(job) : test::wholeXml(job);
}

TEST_F(GenerateTest, WritesWhatTheEngineBuildsForTheSameDescriptionAndSeed) {
    const std::string table = write("table.json", mixA);
    for (const auto& [format, name] :
         {std::pair{ExportFormat::Sql, "sql"}, std::pair{ExportFormat::Xml, "xml"}}) {
        // The format is passed by the name the usage error lists, sql or xml.
        const Finished finished = run({"--seed", "1234", "--jobs", "1", "--format", name, table});
        EXPECT_EQ(finished.status, 0) << finished.err;
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(finished.out, inProcess(table, format, 1234)) << name;
    }
}

TEST_F(GenerateTest, RowsOverrideTheQuantity) {
    const std::string table = write("table.json", withoutUsernames);
    const Finished finished = run({"--seed", "9", "--rows", "37", table});
    EXPECT_EQ(finished.status, 0) << finished.err;
    std::size_t statements = 0;
    // Counts the terminator each row's INSERT ends with; ++at resumes one byte after a match, so
    // 37 rows give 37 matches.
    for (std::size_t at = 0; (at = finished.out.find("); \r\n", at)) != std::string::npos; ++at)
        ++statements;
    EXPECT_EQ(statements, 37u);
}

TEST_F(GenerateTest, OutputReplacesAnEarlierFileAndLeavesNoTemporaryFile) {
    const std::string table = write("table.json", withoutUsernames);
    const std::string output = write("out.sql", "earlier text");
    const Finished finished = run({"--seed", "5", "--output", output, table});
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(finished.out, "");
    // The file holds exactly what standard output gets with the same seed.
    EXPECT_EQ(readFile(output), run({"--seed", "5", table}).out);
    EXPECT_EQ(namesIn(folder.path().toStdString()),
              (std::set<std::string>{"table.json", "out.sql"}));
}

// ---- Reproducible -------------------------------------------------------------------------------

std::string withJobs(const std::string& table, const std::string& seed, const std::string& jobs) {
    // --rows fixes the run at 20000 rows, whatever quantity the description holds.
    const Finished finished = run({"--seed", seed, "--jobs", jobs, "--rows", "20000", table});
    EXPECT_EQ(finished.status, 0) << finished.err;
    return finished.out;
}

// Every number of workers gives the bytes of one worker; another seed gives other bytes.
void expectSameBytesForEveryJobs(const std::string& table) {
    const std::string one = withJobs(table, "77", "1");
    // An empty text would equal every other empty text, so without this check the comparisons
    // below would prove nothing.
    ASSERT_FALSE(one.empty());
    // Compared with == so that a failure doesn't print two texts of 20000 rows.
    EXPECT_TRUE(withJobs(table, "77", "2") == one) << "--jobs 2";
    EXPECT_TRUE(withJobs(table, "77", "7") == one) << "--jobs 7";
    // A different seed must change the bytes, or equal texts above could come from a seed that is
    // ignored.
    EXPECT_FALSE(withJobs(table, "78", "1") == one) << "--seed 78";
}

TEST_F(GenerateTest, OneSeedGivesTheSameBytesOnAnyNumberOfWorkers) {
    expectSameBytesForEveryJobs(write("table.json", withoutUsernames));
}

TEST_F(GenerateTest, OneSeedGivesTheSameUsernamesOnAnyNumberOfWorkers) {
    // mixA holds the unique usernames, which must also come out the same whatever the number of
    // workers.
    expectSameBytesForEveryJobs(write("table.json", mixA));
}

TEST_F(GenerateTest, VerboseTellsTheSeedThatMakesTheOutputAgain) {
    const std::string table = write("table.json", withoutUsernames);
    // Without --seed the program picks one itself, and --verbose reports it.
    const Finished first = run({"--verbose", table});
    EXPECT_EQ(first.status, 0) << first.err;
    const std::string marker = "rowsmith-generate: seed ";
    // rfind at position 0 tests that standard error starts with the marker.
    ASSERT_EQ(first.err.rfind(marker, 0), 0u) << first.err;
    // The seed runs from after the marker to the first comma: for "rowsmith-generate: seed 42,
    // ..." it gives "42".
    const std::string seed = first.err.substr(marker.size(), first.err.find(',') - marker.size());
    // The first line break must be the one ahead of the "wrote" line, so the seed line comes first
    // and the next line reports what was written.
    EXPECT_EQ(first.err.find('\n'), first.err.find("\nrowsmith-generate: wrote ")) << first.err;

    // Passing the reported seed back must give the same bytes.
    EXPECT_EQ(run({"--seed", seed, table}).out, first.out);
}

// ---- Progress -----------------------------------------------------------------------------------

struct LineWidth {
    std::size_t columns;
    // What the line keeps at that width.
    bool bar;
    bool timeLeft;
};

TEST(ProgressTextTest, KeepsTheSeedOnTheLineAndGivesUpTheBarFirst) {
    // The largest 64-bit seed is the widest the line can ever have to hold.
    constexpr std::uint64_t largestSeed = 18446744073709551615u;
    // At 200 and at 79 columns the line keeps everything; at 60 it drops both the bar and the time
    // left, but never the seed or the percentage.
    const LineWidth widths[] = {{200, true, true}, {79, true, true}, {60, false, false}};
    for (const LineWidth& width : widths) {
        // 12345678 of 20000000 rows is 61.7 percent, which the line must show as 61%, not rounded
        // up.
        const std::string line = progressText(12345678, 20000000, std::chrono::milliseconds(4321),
                                              largestSeed, width.columns);
        EXPECT_LE(line.size(), width.columns) << line;
        EXPECT_NE(line.find("seed 18446744073709551615 61% "), std::string::npos) << line;
        // The bar is told apart by its '['.
        EXPECT_EQ(line.find('[') != std::string::npos, width.bar) << line;
        EXPECT_EQ(line.find("0:00:02 left") != std::string::npos, width.timeLeft) << line;
    }
}

TEST_F(GenerateTest, ShowsProgressOnlyOnATerminal) {
    const std::string table = write("table.json", withoutUsernames);
    // With standard error on a pipe nothing at all is printed, not even a final line.
    const Finished piped = run({"--seed", "3", "--rows", "200000", table});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");

    const Finished onTerminal =
        Child({"--seed", "3", "--rows", "200000", table}, Child::Err::Terminal).finish();
    EXPECT_EQ(onTerminal.status, 0);
    // The progress shown reports the whole run: 100%, all 200000 rows, a speed and the seed.
    EXPECT_NE(onTerminal.err.find(" 100% 200000 rows "), std::string::npos) << onTerminal.err;
    EXPECT_NE(onTerminal.err.find(" rows/s "), std::string::npos) << onTerminal.err;
    EXPECT_NE(onTerminal.err.find("seed 3"), std::string::npos) << onTerminal.err;
    // Drawing progress doesn't change the data: the same seed gives the same output as with a
    // pipe.
    EXPECT_EQ(onTerminal.out, piped.out);

    const Finished quiet =
        Child({"--quiet", "--seed", "3", "--rows", "2000", table}, Child::Err::Terminal).finish();
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

// ---- Signals and pipes --------------------------------------------------------------------------

TEST_F(GenerateTest, EndingSignalsCancelAndKeepTheEarlierFile) {
    const std::string table = write("table.json", withoutUsernames);
    const std::string output = write("out.sql", "earlier text");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // Ten million rows keep the run going after the verbose text holding "rows, " appears, so
        // each signal reaches a program that is still running.
        Child child({"--verbose", "--rows", "10000000", "--output", output, table});
        child.waitForErr("rows, ");
        kill(child.pid(), signal);
        const Finished finished = child.finish();
        // The program must end by the very signal it was sent, not by an exit status of its own.
        EXPECT_EQ(finished.signal, signal) << finished.err;
        // The cancelled run leaves the earlier file's text, and no other file remains in the
        // folder.
        EXPECT_EQ(readFile(output), "earlier text");
        EXPECT_EQ(namesIn(folder.path().toStdString()),
                  (std::set<std::string>{"table.json", "out.sql"}));
    }
}

TEST_F(GenerateTest, AReaderThatGoesAwayEndsTheRunQuietly) {
    const std::string table = write("table.json", mixA);
    // Two thousand million rows, close to the largest count, so the run can't end before the
    // reader goes away.
    Child child({"--rows", "2000000000", table});
    EXPECT_EQ(child.readOutAndClose(1000).size(), 1000u);
    const Finished finished = child.finish();
    // SIGPIPE from writing to the closed pipe ends the program, and it prints nothing about it.
    EXPECT_EQ(finished.signal, SIGPIPE);
    EXPECT_EQ(finished.err, "");
}

// ---- Into MariaDB -------------------------------------------------------------------------------

TEST_F(GenerateTest, PipedIntoMariaDbEveryRowLoads) {
    const std::string table = write("table.json", mixA);
    auto& server = test::mariaDbServer();
    server.query({}, "CREATE DATABASE generate_test");
    // user is NOT NULL and UNIQUE, so an empty or repeated username would make the load fail.
    server.query("generate_test", R"sql(
        CREATE TABLE mytable (id BIGINT PRIMARY KEY, price DECIMAL(10,2), city TEXT, email TEXT,
                              user VARCHAR(64) NOT NULL UNIQUE, words TEXT, n INT)
        CHARACTER SET utf8mb4)sql");
    // pipefail makes the pipeline fail when either side does; "$1" is the table, and "${@:2}" the
    // client arguments added below, which start at $2.
    std::vector<std::string> arguments{
        "-c", R"(set -o pipefail; "$0" --rows 100000 "$1" | mariadb "${@:2}" --binary-mode)",
        program, table};
    for (const QString& argument : server.clientArguments("generate_test", "utf8mb4"))
        arguments.push_back(argument.toStdString());

    const Finished finished = Child(arguments, Child::Err::Pipe, "/bin/bash").finish();

    EXPECT_EQ(finished.status, 0) << finished.err;
    // Every one of the 100000 rows loads, each with its own username.
    EXPECT_EQ(server.query("generate_test", "SELECT COUNT(*), COUNT(DISTINCT user) FROM mytable"),
              "100000\t100000\n");
}

} // namespace
} // namespace rowsmith

// Google Test takes its own flags out of argc and argv first, so the Qt application sees only what
// is left; the application object then lives through every test.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
