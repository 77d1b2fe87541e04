/*
 * Tests word-list loading from raw bytes to the run-wide cache. parseWordList splits bytes into
 * words, repairWordListUtf8 replaces malformed UTF-8 and reports the first bad line,
 * readWordListFile reads a file only within a byte budget, and getWordList keeps one list per key.
 * Cache tests write files into a WordListSandbox and read the boxes the loader shows from
 * RecordingDialogs. A key's entry is made on its first lookup from the file named then, and it
 * keeps its address until clearWordListCache; later lookups ignore their file name. Missing,
 * unreadable, endless or oversized files give an empty list and one box.
 */
#include "core/memorybudget.h"
#include "core/wordlists.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/scriptedrandom.h"
#include "tests/support/wordlistitems.h"
#include "tests/support/wordlistsandbox.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::couldNotOpen;
using test::notUtf8;
using test::RecordingDialogs;
using test::ScriptedRandomSource;
using test::ShownMessage;
using test::WordListSandbox;

// Collects the items from index 0 to count()-1 in order, so a whole list can be compared with one
// vector equality.
std::vector<std::string> words(const WordList& list) {
    std::vector<std::string> result;
    for (int i = 0; i < list.count(); ++i)
        result.push_back(test::itemOrEmpty(list, i));
    return result;
}

// One parse case: the raw file bytes, and the words parseWordList should keep, in order. The name
// becomes the gtest case name.
struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> words;
};

class LineRulesTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRulesTest, SplitsTheBytesIntoWords) {
    EXPECT_EQ(words(parseWordList(GetParam().bytes)), GetParam().words);
}

using namespace std::string_literals;

// Cases with the s suffix build std::string with the literal's full length, so embedded NUL bytes
// reach the parser; a plain char pointer would end at the first NUL. Across the cases CR, LF and
// CRLF each end one line. Lines of only spaces are dropped, but tab, form feed and vertical tab
// lines stay. Spaces around a word are kept, and a byte order mark is not stripped.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineRulesTest,
    ::testing::Values(LineCase{"LfLineEnds", "alpha\nbeta\n", {"alpha", "beta"}},
                      LineCase{"MixedLineEnds", "a\rb\nc\r\nd\r\n", {"a", "b", "c", "d"}},
                      LineCase{"CrLfThroughout", "a\r\nb\r\nc\r\nd\r\n", {"a", "b", "c", "d"}},
                      LineCase{"LastLineWithoutLineEnd", "a\nlast", {"a", "last"}},
                      LineCase{"EmptyAndSpaceLinesSkipped", "a\n\n   \r\n\r\rb", {"a", "b"}},
                      LineCase{"TabLineIsAWord", "\t\t\n", {"\t\t"}},
                      LineCase{"OtherWhiteSpaceIsContent", "\f\n\v\n", {"\f", "\v"}},
                      LineCase{"SpacesAroundAWordStay", "  two words \t \n", {"  two words \t "}},
                      LineCase{"DuplicateLinesCountTwice", "x\nx\n", {"x", "x"}},
                      LineCase{"NulEndsALineAndIsDropped", "a\0b\n\0\0c"s, {"a", "b", "c"}},
                      LineCase{"ByteOrderMarkIsPartOfTheFirstWord",
                               "\xEF\xBB\xBF"
                               "first\nsecond",
                               {"\xEF\xBB\xBF"
                                "first",
                                "second"}},
                      LineCase{"Utf8BytesAsTheyAre", "Zoë\nŁódź\n", {"Zoë", "Łódź"}},
                      LineCase{"EmptyFile", "", {}},
                      LineCase{"OnlyBlankLines", "  \r\n\r\n \n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// U+FFFD, which stands for each byte that is not part of well-formed UTF-8.
const std::string bad = "\xEF\xBF\xBD";

// firstBadLine is the 1-based line of the first replaced byte, or nullopt when the text is
// well-formed and comes back unchanged.
struct RepairCase {
    const char* name;
    std::string bytes;
    std::string repaired;
    std::optional<std::size_t> firstBadLine;
};

class Utf8RepairTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(Utf8RepairTest, ReplacesEachBadByteAndFindsTheLineOfTheFirst) {
    // The repair rewrites its argument in place, so the case's bytes are copied first and compared
    // after the call.
    std::string bytes = GetParam().bytes;
    EXPECT_EQ(repairWordListUtf8(bytes), GetParam().firstBadLine);
    EXPECT_EQ(bytes, GetParam().repaired);
}

// Well-formed text, left as it is.
RepairCase wellFormed(const char* name, const std::string& bytes) {
    return {name, bytes, bytes, std::nullopt};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8RepairTest,
    ::testing::Values(
        wellFormed("Ascii", "Lima\r\nOslo\n"), wellFormed("EmptyText", ""),
        wellFormed("TwoThreeAndFourBytes", "Zo\xC3\xAB\n\xE2\x82\xAC\n\xF0\x9F\x98\x80\n"),
        // U+0080, U+07FF, U+0800, U+D7FF, U+E000, U+FFFF, U+10000, U+10FFFF.
        wellFormed("EdgesOfEveryRange", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80"
                                        "\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"),
        wellFormed("AsciiNulAndControls", "a\0\x01\x7F\n"s),
        RepairCase{"Latin1Word", "Lima\nZ\xFCrich\n", "Lima\nZ" + bad + "rich\n", 2},
        RepairCase{"OverlongTwoBytes", "\xC0\xAF\xC1\xBF", bad + bad + bad + bad, 1},
        RepairCase{"OverlongThreeBytes", "\xE0\x80\xAF", bad + bad + bad, 1},
        RepairCase{"OverlongThreeBytesJustBelowU800", "\xE0\x9F\xBF", bad + bad + bad, 1},
        RepairCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", bad + bad + bad + bad, 1},
        RepairCase{"FirstSurrogate", "x\xED\xA0\x80", "x" + bad + bad + bad, 1},
        RepairCase{"LastSurrogate", "\xED\xBF\xBFy", bad + bad + bad + "y", 1},
        RepairCase{"AboveU10FFFF", "\xF4\x90\x80\x80", bad + bad + bad + bad, 1},
        RepairCase{"LeadBeyondF4", "\xF5\x80\x80\x80", bad + bad + bad + bad, 1},
        RepairCase{"FeAndFf", "\xFE\xFF", bad + bad, 1},
        RepairCase{"TwoOfThreeBytesAtTheEnd", "ok\n\xE2\x82", "ok\n" + bad + bad, 2},
        RepairCase{"ThreeOfFourBytesAtTheEnd", "\xF0\x9F\x98", bad + bad + bad, 1},
        RepairCase{"CutShortBeforeAscii",
                   "\xE2\x82"
                   "A\xC3\n",
                   bad + bad + "A" + bad + "\n", 1},
        RepairCase{"LoneContinuationBytes", "a\x80\xBF", "a" + bad + bad, 1},
        RepairCase{"ContinuationAfterAFullSequence", "\xE2\x82\xAC\x80", "\xE2\x82\xAC" + bad, 1},
        RepairCase{"AfterALongAsciiRun", "abcdefghijklmnopq\xFCrstuvwxyz",
                   "abcdefghijklmnopq" + bad + "rstuvwxyz", 1},
        RepairCase{"OnlyTheFirstBadLineCounts", "a\n\xFC\n\xFC", "a\n" + bad + "\n" + bad, 2},
        RepairCase{"CrLfEndsOneLine", "a\r\nb\r\n\xFC", "a\r\nb\r\n" + bad, 3},
        RepairCase{"CrCrEndsTwoLines", "a\r\rb\xFC", "a\r\rb" + bad, 3},
        RepairCase{"LfCrEndsTwoLines", "a\n\rb\xFC", "a\n\rb" + bad, 3},
        RepairCase{"EveryNulEndsALine", "a\0\0b\xFC"s, "a\0\0b"s + bad, 3},
        RepairCase{"BlankLinesCount", "\r\n  \n\n\r\xFC", "\r\n  \n\n\r" + bad, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty list has no valid index, so each index, negative or far past the end, gives the empty
// text.
TEST(WordList, GetItemOfAnEmptyListIsEmptyForAnyIndex) {
    const WordList list;
    EXPECT_EQ(list.count(), 0);
    for (int index : {-1, 0, 1, 1000})
        EXPECT_EQ(test::itemOrEmpty(list, index), "") << index;
}

TEST(WordList, GetItemOutsideTheListIsEmpty) {
    const WordList list = parseWordList("a\nb\n");
    EXPECT_EQ(test::itemOrEmpty(list, -1), "");
    EXPECT_EQ(test::itemOrEmpty(list, 2), "");
    EXPECT_EQ(list.item(1), "b");
}

// longestLength is the byte length of the longest word, 3 for bcd; clear() resets it to 0 along
// with the words.
TEST(WordList, ClearRemovesEveryWord) {
    WordList list = parseWordList("a\nbcd\n");
    EXPECT_EQ(list.longestLength(), 3u);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(test::itemOrEmpty(list, 0), "");
    EXPECT_EQ(list.longestLength(), 0u);
}

// The source hands out 2 and then 0, picking the third and then the first word. maxima records the
// bound of each draw, and 2 for three words shows the bound is the last index, inclusive.
TEST(PickWord, DrawsAnIndexUpToTheLastWord) {
    const WordList list = parseWordList("a\nb\nc\n");
    ScriptedRandomSource random({2, 0});
    EXPECT_EQ(pickWord(list, random), "c");
    EXPECT_EQ(pickWord(list, random), "a");
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{2, 2}));
}

// pickWord returns before drawing when the list is empty, so no bound is recorded.
TEST(PickWord, AnEmptyListGivesTheEmptyTextWithoutADraw) {
    ScriptedRandomSource random;
    EXPECT_EQ(pickWord(WordList(), random), "");
    EXPECT_TRUE(random.maxima().empty());
}

// dialogs records each box the loader shows; sandbox holds the files getWordList opens by relative
// name.
class WordListCacheTest : public ::testing::Test {
protected:
    RecordingDialogs dialogs;
    WordListSandbox sandbox;
};

// The file is rewritten after the first lookup, yet the second lookup returns the same reference
// with the old words, so the file was read once.
TEST_F(WordListCacheTest, ReadsTheFileOnceAndKeepsItsWordsForTheRun) {
    sandbox.write("cities.txt", "Lima\nOslo\n");
    WordList& first = getWordList("cities", "cities.txt");
    EXPECT_EQ(words(first), (std::vector<std::string>{"Lima", "Oslo"}));
    sandbox.write("cities.txt", "Quito\n");
    WordList& second = getWordList("cities", "cities.txt");
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(words(second), (std::vector<std::string>{"Lima", "Oslo"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

// A missing file still makes an entry, an empty one, so writing the file later loads nothing and
// shows no second box.
TEST_F(WordListCacheTest, AMissingFileIsReportedOnceAndStaysEmptyForTheRun) {
    EXPECT_EQ(getWordList("femNames", "name_fem.txt").count(), 0);
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{couldNotOpen("name_fem.txt")}));
    sandbox.write("name_fem.txt", "Anna\n");
    EXPECT_EQ(getWordList("femNames", "name_fem.txt").count(), 0);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Ends the test process when a load hangs (a FIFO opened for reading waits for a writer for good),
// so that the suite fails instead of stalling.
class HangGuard final {
public:
    // Restores the default SIGALRM action so that the alarm ends the process even if a handler was
    // installed earlier; the timer covers the whole guarded scope.
    HangGuard() {
        std::signal(SIGALRM, SIG_DFL);
        alarm(30);
    }
    // Cancels the timer when the scope ends so that later tests are not killed. Copying is deleted
    // so that only one object cancels it.
    ~HangGuard() { alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

// Opening this pipe for reading blocks while it has no writer.
void makeFifo(const std::string& path) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
}

// /dev/zero yields bytes without end, so a reader following this link can stop only at its byte
// budget.
void makeLinkToEndlessDevice(const std::string& path) {
    std::filesystem::create_symlink("/dev/zero", path);
}

// Four times what the loader allows, so that it stays out of reach however the available memory
// moves meanwhile; a sparse file takes no disk space, however long it is.
void makeSparseFileBeyondMemory(const std::string& path) {
    const std::optional<std::uint64_t> available = availableMemoryBytes();
    ASSERT_TRUE(available) << "the machine reports no available memory";
    // resize_file needs an existing file, so the empty file is created first; extending it writes
    // no data.
    std::ofstream(path, std::ios::binary).close();
    std::filesystem::resize_file(path, *available * 2 + (std::uint64_t{1} << 20));
}

void makeDirectory(const std::string& path) {
    std::filesystem::create_directory(path);
}

// Binding leaves a socket file at path that cannot be read as a regular file, and it stays after
// close releases the descriptor.
void makeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // address is zero-filled and the path is strictly shorter than sun_path, so the copied name
    // keeps a terminating NUL.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    close(fd);
    ASSERT_EQ(bound, 0) << std::strerror(error);
}

struct UnreadableCase {
    const char* name;
    void (*make)(const std::string& path);
};

class UnreadableListTest : public WordListCacheTest,
                           public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableListTest, IsReportedOnceAndGivesAnEmptyList) {
    // ASSERT in a helper returns only from the helper, so ASSERT_NO_FATAL_FAILURE stops the test
    // here if the entry was not made. The guard is armed afterwards, so only the loads are timed.
    ASSERT_NO_FATAL_FAILURE(GetParam().make(sandbox.path("cities.txt")));
    const HangGuard guard;
    EXPECT_EQ(getWordList("cities", "cities.txt").count(), 0);
    EXPECT_EQ(getWordList("cities", "cities.txt").count(), 0);
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{couldNotOpen("cities.txt")}));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableListTest,
                         ::testing::Values(UnreadableCase{"Fifo", makeFifo},
                                           UnreadableCase{"LinkToDevZero", makeLinkToEndlessDevice},
                                           UnreadableCase{"SparseFileBeyondMemory",
                                                          makeSparseFileBeyondMemory},
                                           UnreadableCase{"Directory", makeDirectory},
                                           UnreadableCase{"Socket", makeSocket}),
                         [](const auto& info) { return std::string(info.param.name); });

// create_symlink stores the target text as given, so the relative target resolves inside the
// sandbox directory.
TEST_F(WordListCacheTest, ALinkToARegularFileIsRead) {
    sandbox.write("real.txt", "Lima\nOslo\n");
    std::filesystem::create_symlink("real.txt", sandbox.path("cities.txt"));
    EXPECT_EQ(words(getWordList("cities", "cities.txt")),
              (std::vector<std::string>{"Lima", "Oslo"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

// maxBytes is the largest size readWordListFile accepts; bytes is nullopt when the read must be
// refused.
struct BudgetCase {
    const char* name;
    std::uint64_t maxBytes;
    std::optional<std::string> bytes;
};

class ReadBudgetTest : public ::testing::TestWithParam<BudgetCase> {
protected:
    WordListSandbox sandbox;
};

TEST_P(ReadBudgetTest, ReadsAFileOnlyWithinTheBudget) {
    sandbox.write("ten.txt", "0123456789");
    EXPECT_EQ(readWordListFile(sandbox.path("ten.txt"), GetParam().maxBytes), GetParam().bytes);
}

// The ten-byte file passes with a budget of 10 and fails with 9, so the budget is inclusive.
INSTANTIATE_TEST_SUITE_P(Cases, ReadBudgetTest,
                         ::testing::Values(BudgetCase{"ExactlyTheSize", 10, "0123456789"},
                                           BudgetCase{"OneByteShort", 9, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The files of /proc report the size 0 and still have content: like a file that grew since it
// was looked at.
constexpr const char* growingFile = "/proc/self/status";

TEST(ReadWordListFile, ReadsPastTheSizeReportedAtOpening) {
    const std::optional<std::string> bytes = readWordListFile(growingFile, 1 << 20);
    ASSERT_TRUE(bytes.has_value());
    // The status file of a process begins with its Name: line, which shows its content was read
    // despite the reported size of 0.
    EXPECT_TRUE(bytes->starts_with("Name:")) << *bytes;
}

TEST(ReadWordListFile, GivesUpOnceMoreThanTheBudgetArrives) {
    // 16 bytes is less than the status file holds, so the read must give up once more bytes
    // arrive.
    EXPECT_EQ(readWordListFile(growingFile, 16), std::nullopt);
}

// Unlike a missing file, an empty file reads successfully and yields no words, so no box is shown.
TEST_F(WordListCacheTest, AnEmptyFileGivesAnEmptyListWithoutMessage) {
    sandbox.write("hobbies.txt", "");
    EXPECT_EQ(getWordList("hobbies", "hobbies.txt").count(), 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WordListCacheTest, ACachedKeyIgnoresAnotherFileName) {
    sandbox.write("a.txt", "from a\n");
    sandbox.write("b.txt", "from b\n");
    WordList& first = getWordList("key", "a.txt");
    WordList& second = getWordList("key", "b.txt");
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(words(second), (std::vector<std::string>{"from a"}));
}

// Twenty entries are made, then looked up in reverse with a nonexistent file. Each address must
// match, so adding entries never moves the lists already handed out. After the clear, k0 reads its
// new contents.
TEST_F(WordListCacheTest, EveryOneOfManyKeysKeepsItsOwnListUntilTheCacheIsCleared) {
    std::vector<const WordList*> lists;
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i);
        sandbox.write("f" + n + ".txt", "w" + n + "\n");
        lists.push_back(&getWordList("k" + n, "f" + n + ".txt"));
    }
    for (int i = 19; i >= 0; --i) {
        const std::string n = std::to_string(i);
        const WordList& again = getWordList("k" + n, "other.txt");
        EXPECT_EQ(&again, lists[static_cast<std::size_t>(i)]);
        EXPECT_EQ(words(again), (std::vector<std::string>{"w" + n}));
    }
    sandbox.write("f0.txt", "new\n");
    clearWordListCache();
    EXPECT_EQ(words(getWordList("k0", "f0.txt")), (std::vector<std::string>{"new"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

// A WordListFile carries a key and a file name; looking it up shares the bare key's entry, both
// before and after a clear.
TEST_F(WordListCacheTest, AWordListFileKeepsFindingTheCachedListOfItsKey) {
    const WordListFile file{"cities", "cities.txt"};
    sandbox.write("cities.txt", "Lima\n");
    WordList& first = getWordList(file);
    EXPECT_EQ(&first, &getWordList("cities", "other.txt"));
    EXPECT_EQ(&getWordList(file), &first);
    sandbox.write("cities.txt", "Quito\n");
    clearWordListCache();
    EXPECT_EQ(words(getWordList(file)), (std::vector<std::string>{"Quito"}));
    EXPECT_EQ(&getWordList(file), &getWordList("cities", "other.txt"));
    EXPECT_TRUE(dialogs.messages.empty());
}

// cities and Cities are separate keys, so the second reads its own missing file and shows its own
// box.
TEST_F(WordListCacheTest, KeysAreCaseSensitive) {
    sandbox.write("cities.txt", "Lima\n");
    EXPECT_EQ(getWordList("cities", "cities.txt").count(), 1);
    EXPECT_EQ(getWordList("Cities", "missing.txt").count(), 0);
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{couldNotOpen("missing.txt")}));
}

// Looks the list of one key up again while a box is open, as code running from the box's event
// loop could.
struct ReenteringDialogs final : Dialogs {
    // Keeps only a view of the key, so the text must outlive this object; the tests pass string
    // literals.
    explicit ReenteringDialogs(std::string_view key) : key(key) {}
    // While the box is open, reads the key's list through getWordList with a file name that would
    // fail if it were used.
    void message(MessageIcon, const std::string&, const std::string&) override {
        ++shown;
        wordsWhileShown = words(getWordList(key, "other.txt"));
    }
    SaveChoice saveFile(const SaveRequest&) override { return {}; }
    bool ask(const std::string&, const std::string&) override { return false; }
    std::string_view key;
    int shown = 0;
    // A sentinel tells a box that was never shown apart from one that saw an empty list.
    std::vector<std::string> wordsWhileShown{"(not shown)"};
};

TEST_F(WordListCacheTest, TheEntryExistsBeforeTheFailureIsShown) {
    // A lookup of the same key while the box is open finds the entry and shows nothing more.
    ReenteringDialogs reentering("emailName");
    ScopedDialogs installed(reentering);
    getWordList("emailName", "email_name.txt");
    EXPECT_EQ(reentering.shown, 1);
    // email_name.txt is missing, so the entry seen during the box is empty, and shown staying at 1
    // means the nested lookup showed no box.
    EXPECT_EQ(reentering.wordsWhileShown, std::vector<std::string>{});
}

TEST_F(WordListCacheTest, ALatin1ListIsReportedOnceWithItsLineAndRepaired) {
    sandbox.write("cities.txt", "Lima\r\n\r\nZ\xFCrich\r\nK\xF6ln\r\n");
    const std::vector<std::string> repaired{"Lima", "Z" + bad + "rich", "K" + bad + "ln"};
    EXPECT_EQ(words(getWordList(wordlist::cities)), repaired);
    // The key and file of wordlist::cities reach the same entry, so this lookup adds no box.
    EXPECT_EQ(words(getWordList("cities", "cities.txt")), repaired);
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{notUtf8("cities.txt", 3)}));
    // Once per list: another list of bad bytes has its own box, a well-formed one none.
    sandbox.write("hobbies.txt", "\xE9t\xE9\n");
    sandbox.write("countries.txt", "Per\xC3\xBA\n");
    EXPECT_EQ(words(getWordList(wordlist::hobbies)), (std::vector<std::string>{bad + "t" + bad}));
    EXPECT_EQ(words(getWordList(wordlist::countries)), (std::vector<std::string>{"Per\xC3\xBA"}));
    EXPECT_EQ(dialogs.messages,
              (std::vector<ShownMessage>{notUtf8("cities.txt", 3), notUtf8("hobbies.txt", 1)}));
    // And once more after the cache is cleared, when the file is read again.
    clearWordListCache();
    // Clearing drops the entry, so the file is read and repaired again, and a third box follows.
    EXPECT_EQ(words(getWordList(wordlist::cities)), repaired);
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages.back(), notUtf8("cities.txt", 3));
}

TEST_F(WordListCacheTest, TheRepairedWordsAreInTheEntryWhenTheBoxIsShown) {
    sandbox.write("name_fem.txt", "Ren\xE9"
                                  "e\n");
    ReenteringDialogs reentering("femNames");
    ScopedDialogs installed(reentering);
    EXPECT_EQ(getWordList("femNames", "name_fem.txt").count(), 1);
    EXPECT_EQ(reentering.shown, 1);
    // The nested lookup already sees the repaired word, so the entry is filled before the box
    // appears.
    EXPECT_EQ(reentering.wordsWhileShown, std::vector<std::string>{"Ren" + bad + "e"});
}

// clear() empties the cached entry itself, so the next lookup finds it empty and does not read the
// file again.
TEST_F(WordListCacheTest, ClearedListStaysEmptyInTheCache) {
    sandbox.write("randomwords.txt", "lorem\n");
    getWordList("randomWords", "randomwords.txt").clear();
    EXPECT_EQ(getWordList("randomWords", "randomwords.txt").count(), 0);
}

} // namespace
} // namespace rowsmith
