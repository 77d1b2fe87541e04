/*
 * Checks the text each value maker appends to a row, the draws it asks of its random source, and
 * whether it calls its values plain for SQL and XML row formats. Each parameterised case builds a
 * fresh maker, scripts the answers its draws get, and compares both the appended text and the list
 * of maxima passed to each draw. The username tests share a registry between makers and threads,
 * so a name taken once cannot be appended again. Two sources that raise a stop flag check that a
 * lorem value ends with ExportCancelled when the flag is set before or during it.
 */
#include "core/exportprogress.h"
#include "core/sqltext.h"
#include "core/usernames.h"
#include "core/valuemakers.h"
#include "core/wordlists.h"
#include "core/xmltext.h"
#include "tests/support/scriptedrandom.h"

#include <functional>
#include <thread>
#include <unordered_set>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::ScriptedRandomSource;

// The stop flag handed to every maker that must run to the end; it is const and false, so no case
// sees a stop.
const std::atomic<bool> running{false};

// The lists the cases draw from; they outlive every maker.
const WordList cities = parseWordList("Berlin\nParis\nRome\n");
const WordList loremWords = parseWordList("ipsum\ndolor\n");
// The first word keeps its own trailing space, so a case can tell that word's space apart from the
// separator the maker adds.
const WordList spacedWord = parseWordList("end \nx\n");
// The trailing space of the first name is kept in email values, which shows that picked words are
// appended as read.
const WordList emailNames = parseWordList("tom \nann\n");
const WordList emailDomains = parseWordList("example.org\n");
const WordList feminine = parseWordList("Anna\nEva\n");
const WordList masculine = parseWordList("Tom\n");
// An empty list: makers draw nothing from it and append an empty word.
const WordList noWords;

// One appended value: the maker to build, the row index passed to append, the answers scripted for
// its draws, the maximum each draw must be asked with, and the text expected after the row's
// prefix.
struct MakerCase {
    const char* name;
    std::function<ValueMakerPtr()> make;
    std::int64_t row;
    std::vector<std::uint64_t> answers;
    std::vector<std::uint64_t> maxima;
    std::string value;
};

// gtest prints a parameter through this overload, so a failing case shows its name rather than its
// bytes.
void PrintTo(const MakerCase& c, std::ostream* os) {
    *os << c.name;
}

class MakerValueTest : public ::testing::TestWithParam<MakerCase> {};

// The row's text so far stays as it is, the value comes after it, and every draw comes from the
// source in the context: the process-wide source (installed last) has no answers.
TEST_P(MakerValueTest, AppendsTheValueDrawnFromTheContextsSource) {
    const auto& c = GetParam();
    const ValueMakerPtr maker = c.make();
    // The source is scripted with exactly the case's answers; its recorded maxima and empty
    // remainder show the maker drew once per answer, in order.
    ScriptedRandomSource random(c.answers);
    ScriptedRandomSource processWide;
    // The prefix is already in the row, so the check also proves the maker appends and leaves
    // earlier text alone.
    std::string out = "row:";
    maker->append(out, c.row, {random, running});
    EXPECT_EQ(out, "row:" + c.value);
    EXPECT_EQ(random.maxima(), c.maxima);
    EXPECT_EQ(random.remaining(), 0u);
}

// Used as a row index past the 32-bit range, to show counters wrap rows modulo 2^32.
constexpr std::int64_t twoTo32 = std::int64_t{1} << 32;

// The single draw is asked for at most to minus from and added to from: for -3..3 the maximum is
// 6, and answer 4 gives -3 + 4 = 1. With equal bounds the maximum is 0, and 64-bit bounds give
// 5000000000 + 2.
INSTANTIATE_TEST_SUITE_P(
    NumberRange, MakerValueTest,
    ::testing::Values(
        MakerCase{"OffsetAddedToFrom", [] { return numberRangeMaker(-3, 3); }, 0, {4}, {6}, "1"},
        MakerCase{"LowerBound", [] { return numberRangeMaker(-3, 3); }, 9, {0}, {6}, "-3"},
        MakerCase{"EqualBounds", [] { return numberRangeMaker(5, 5); }, 0, {0}, {0}, "5"},
        MakerCase{"SixtyFourBitBounds",
                  [] { return numberRangeMaker(5000000000, 5000000002); },
                  0,
                  {2},
                  {2},
                  "5000000002"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    RandomPrice, MakerValueTest,
    ::testing::Values(
        MakerCase{"CentsUpToTo",
                  [] { return randomPriceMaker(9.99, 19.99); },
                  0,
                  {1000},
                  {1000},
                  "19.99"},
        MakerCase{"TwoDecimalsOfAWholeBound",
                  [] { return randomPriceMaker(15, 20); },
                  0,
                  {1},
                  {500},
                  "15.01"},
        MakerCase{
            "ZeroWithoutSign", [] { return randomPriceMaker(-1, 1); }, 0, {100}, {200}, "0.00"},
        MakerCase{"EqualBounds", [] { return randomPriceMaker(5, 5); }, 0, {0}, {0}, "5.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Counters draw nothing: the row alone gives the value.
INSTANTIATE_TEST_SUITE_P(
    Counter, MakerValueTest,
    ::testing::Values(
        MakerCase{"FirstRowIsTheStart", [] { return counterMaker(5, 1); }, 0, {}, {}, "5"},
        MakerCase{"CountsUpByRow", [] { return counterMaker(5, 1); }, 2, {}, {}, "7"},
        MakerCase{"CountsDownByRow", [] { return counterMaker(5, -1); }, 2, {}, {}, "3"},
        MakerCase{"UpThroughZero", [] { return counterMaker(-2, 1); }, 3, {}, {}, "1"},
        MakerCase{
            "UpWrapsAtTheTop", [] { return counterMaker(INT32_MAX, 1); }, 1, {}, {}, "-2147483648"},
        MakerCase{"DownWrapsAtTheBottom",
                  [] { return counterMaker(INT32_MIN, -1); },
                  1,
                  {},
                  {},
                  "2147483647"},
        MakerCase{"DownFromZeroToTheBottom",
                  [] { return counterMaker(0, -1); },
                  INT32_MAX + 1LL,
                  {},
                  {},
                  "-2147483648"},
        MakerCase{"RowsPastTwoTo32ComeRoundAgain",
                  [] { return counterMaker(0, 1); },
                  twoTo32 + 5,
                  {},
                  {},
                  "5"},
        MakerCase{"LastRowOfSixtyFourBitsIsOneBeforeTheStart",
                  [] { return counterMaker(INT32_MAX, 1); },
                  INT64_MAX,
                  {},
                  {},
                  "2147483646"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fixed text is appended byte for byte, quotes, markup and tab included, whatever the row.
INSTANTIATE_TEST_SUITE_P(
    FixedText, MakerValueTest,
    ::testing::Values(
        MakerCase{
            "TextAsTyped", [] { return fixedTextMaker(" 'a' <b>\t"); }, 7, {}, {}, " 'a' <b>\t"},
        MakerCase{"Empty", [] { return fixedTextMaker(""); }, 0, {}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every word is one draw with maximum count minus one, here 1, and words are joined by single
// spaces. The empty list draws nothing and appends three empty words with their two separators. In
// the last case "x" then "end " give "x end ", so the word's own trailing space stays.
INSTANTIATE_TEST_SUITE_P(
    LoremIpsum, MakerValueTest,
    ::testing::Values(
        MakerCase{"WordsJoinedBySingleSpaces",
                  [] { return loremIpsumMaker(loremWords, 3); },
                  0,
                  {0, 1, 0},
                  {1, 1, 1},
                  "ipsum dolor ipsum"},
        MakerCase{"OneWordWithoutSeparator",
                  [] { return loremIpsumMaker(loremWords, 1); },
                  0,
                  {1},
                  {1},
                  "dolor"},
        // Nothing is taken off the row's text when no word was added.
        MakerCase{
            "ZeroWordsAddNothing", [] { return loremIpsumMaker(loremWords, 0); }, 0, {}, {}, ""},
        MakerCase{"NegativeCountAddsNothing",
                  [] { return loremIpsumMaker(loremWords, -3); },
                  0,
                  {},
                  {},
                  ""},
        MakerCase{"EmptyListGivesTheSeparatorsOnly",
                  [] { return loremIpsumMaker(noWords, 3); },
                  0,
                  {},
                  {},
                  "  "},
        MakerCase{"OnlyTheAddedTrailingSpaceGoes",
                  [] { return loremIpsumMaker(spacedWord, 2); },
                  0,
                  {1, 0},
                  {1, 1},
                  "x end "}),
    [](const auto& info) { return std::string(info.param.name); });

// A pick asks for at most count minus one, so three cities give maximum 2 and answer 2 picks Rome.
// Email draws the name, then the domain, and skips the draw of an empty list. Gender first draws 0
// or 1, 0 meaning the feminine list, then an index in that list, so Tom's single-word list asks
// for maximum 0.
INSTANTIATE_TEST_SUITE_P(
    WordLists, MakerValueTest,
    ::testing::Values(
        MakerCase{"PickOfTheIndexDrawn", [] { return wordPickMaker(cities); }, 0, {2}, {2}, "Rome"},
        MakerCase{
            "PickFromAnEmptyListIsEmpty", [] { return wordPickMaker(noWords); }, 0, {}, {}, ""},
        MakerCase{"EmailNameThenDomain",
                  [] { return emailMaker(emailNames, emailDomains); },
                  0,
                  {0, 0},
                  {1, 0},
                  "tom @example.org"},
        MakerCase{"EmailWithoutNames",
                  [] { return emailMaker(noWords, emailDomains); },
                  0,
                  {0},
                  {0},
                  "@example.org"},
        MakerCase{"EmailWithoutDomains",
                  [] { return emailMaker(emailNames, noWords); },
                  0,
                  {1},
                  {1},
                  "ann@"},
        MakerCase{
            "EmailWithoutEitherList", [] { return emailMaker(noWords, noWords); }, 0, {}, {}, "@"},
        MakerCase{"GenderZeroPicksAFeminineName",
                  [] { return randomGenderNameMaker(feminine, masculine); },
                  0,
                  {0, 1},
                  {1, 1},
                  "Eva"},
        MakerCase{"GenderOnePicksAMasculineName",
                  [] { return randomGenderNameMaker(feminine, masculine); },
                  0,
                  {1, 0},
                  {1, 0},
                  "Tom"},
        MakerCase{"GenderOfAnEmptyListGivesNothing",
                  [] { return randomGenderNameMaker(feminine, noWords); },
                  0,
                  {1},
                  {1},
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Lists whose only word holds one byte that a format may need to quote.
const WordList quoteWord = parseWordList("D'Arcy\n");
const WordList backslashWord = parseWordList("a\\b\n");
const WordList markupWord = parseWordList("a<b\n");
const WordList umlautWord = parseWordList("Z\xC3\xBCrich\n");

// One maker and whether its values may go unquoted in the SQL row format and in the XML row
// format.
struct PlainCase {
    const char* name;
    std::function<ValueMakerPtr()> make;
    bool plainInSql;
    bool plainInXml;
};

void PrintTo(const PlainCase& c, std::ostream* os) {
    *os << c.name;
}

class PlainValuesTest : public ::testing::TestWithParam<PlainCase> {};

// A maker calls its values plain only when none of the bytes they can hold needs quoting in the
// format; the row engine then leaves them unquoted.
TEST_P(PlainValuesTest, AreClaimedOnlyWhenNoByteTheyCanHoldNeedsQuoting) {
    const auto& c = GetParam();
    const ValueMakerPtr maker = c.make();
    // Each format's own plain-value test is handed to the maker; the table name and column list
    // are needed only to build the format.
    EXPECT_EQ(maker->valuesArePlain(sqlRowFormat("t", {"a"}).isPlainValue), c.plainInSql);
    EXPECT_EQ(maker->valuesArePlain(xmlRowFormat("t", {"a"}).isPlainValue), c.plainInXml);
}

// From these cases, a quote or a backslash makes a value unplain in SQL, while an ampersand, a
// less-than sign, a tab or a non-ASCII byte makes it unplain in XML. Numbers, prices and counters
// are plain in both. A maker drawing from several lists is unplain as soon as one list holds such
// a byte.
INSTANTIATE_TEST_SUITE_P(
    Makers, PlainValuesTest,
    ::testing::Values(
        PlainCase{"NumberRange", [] { return numberRangeMaker(-5, 5); }, true, true},
        PlainCase{"Price", [] { return randomPriceMaker(-1.5, 2.5); }, true, true},
        PlainCase{"Counter", [] { return counterMaker(-3, -1); }, true, true},
        PlainCase{"PlainFixedText", [] { return fixedTextMaker("plain text"); }, true, true},
        PlainCase{"FixedTextWithAQuote", [] { return fixedTextMaker("it's"); }, false, true},
        PlainCase{"FixedTextWithMarkup", [] { return fixedTextMaker("a&b"); }, true, false},
        PlainCase{"FixedTextWithATab", [] { return fixedTextMaker("a\tb"); }, true, false},
        PlainCase{"PlainWords", [] { return wordPickMaker(cities); }, true, true},
        PlainCase{"WordsWithAQuote", [] { return wordPickMaker(quoteWord); }, false, true},
        PlainCase{"WordsWithABackslash", [] { return wordPickMaker(backslashWord); }, false, true},
        PlainCase{"WordsWithNonAscii", [] { return wordPickMaker(umlautWord); }, true, false},
        PlainCase{"PlainLorem", [] { return loremIpsumMaker(loremWords, 9); }, true, true},
        PlainCase{"LoremWithMarkup", [] { return loremIpsumMaker(markupWord, 9); }, true, false},
        PlainCase{"PlainEmail", [] { return emailMaker(emailNames, emailDomains); }, true, true},
        PlainCase{"EmailWithAQuotedDomain", [] { return emailMaker(emailNames, quoteWord); }, false,
                  true},
        PlainCase{"EmailWithMarkupInTheName", [] { return emailMaker(markupWord, emailDomains); },
                  true, false},
        PlainCase{"GenderWithAQuoteInOneList",
                  [] { return randomGenderNameMaker(feminine, quoteWord); }, false, true},
        PlainCase{"Username",
                  [] {
                      // A static registry outlives the lambda that builds the maker, since the
                      // maker is used after the lambda returns.
                      static UsernameRegistry registry(64);
                      return usernameMaker(7, registry);
                  },
                  true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The maximum each syllable draw is asked for: the index of the last syllable.
constexpr std::uint64_t lastSlot = usernameSyllables.size() - 1;

TEST(UsernameMaker, CapitalisesTheNameItAppendsNotTheRow) {
    UsernameRegistry registry(64);
    const ValueMakerPtr maker = usernameMaker(7, registry);
    // Budget 0, two syllables: tom, bo.
    ScriptedRandomSource random({0, 0, 1, 2});
    std::string out = "row:";
    maker->append(out, 0, {random, running});
    // The name is capitalised as it is appended, and the "row:" prefix keeps its lower-case first
    // letter.
    EXPECT_EQ(out, "row:Tombo");
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{2, 5, lastSlot, lastSlot}));
    // False here means the lower-case name is already registered, so the maker registered what it
    // appended.
    EXPECT_FALSE(registry.checkAndRegister("tombo"));
}

TEST(UsernameMaker, ARejectedCandidateNeverReachesTheRow) {
    UsernameRegistry registry(64);
    // Taken before the maker exists, so the maker's first candidate collides with it.
    registry.checkAndRegister("tombo");
    const ValueMakerPtr maker = usernameMaker(7, registry);
    // tombo is drawn and rejected; gomi is appended.
    ScriptedRandomSource random({0, 0, 1, 2, 0, 3, 4});
    std::string out = "row:";
    maker->append(out, 0, {random, running});
    EXPECT_EQ(out, "row:Gomi");
    // All seven answers are used: four draws build the rejected tombo and three more build gomi.
    EXPECT_EQ(random.remaining(), 0u);
}

// One maker shared by threads, each with a source of its own: no name reaches two rows.
TEST(UsernameMaker, ThreadsSharingOneMakerNeverAppendTheSameName) {
    // 40000 names from one registry, with two threads calling append on the same maker at the same
    // time.
    constexpr int threadCount = 2;
    constexpr int namesPerThread = 20000;
    UsernameRegistry registry(1024);
    const ValueMakerPtr maker = usernameMaker(7, registry);
    std::vector<std::string> rows(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            // Each thread has a source of its own with a different seed, so the only state the
            // threads share is the maker and its registry.
            SystemRandomSource random(static_cast<std::uint64_t>(t) + 1);
            for (int i = 0; i < namesPerThread; ++i) {
                // Each thread writes only its own row string, so the strings need no locking; the
                // newline ends each name for the split below.
                maker->append(rows[static_cast<std::size_t>(t)], i, {random, running});
                rows[static_cast<std::size_t>(t)] += '\n';
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::unordered_set<std::string_view> names;
    for (const std::string& text : rows) {
        std::string_view rest = text;
        // Splits on each newline; insert fails on a name seen before, and the failing name is
        // printed.
        for (auto end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            EXPECT_TRUE(names.insert(rest.substr(0, end)).second) << rest.substr(0, end);
            rest.remove_prefix(end + 1);
        }
    }
    EXPECT_EQ(names.size(), std::size_t{threadCount} * namesPerThread);
}

// Answers every draw with 0 and sets the stop flag at its draw number stopAt.
class StoppingRandomSource final : public RandomSource {
public:
    explicit StoppingRandomSource(std::uint64_t stopAt) : stopAt_(stopAt) {}
    // The maximum is ignored and every draw answers 0; the flag goes up during the draw that
    // brings the count to stopAt.
    std::uint64_t draw(std::uint64_t) override {
        if (++draws == stopAt_)
            stop.store(true);
        return 0;
    }

    std::atomic<bool> stop{false};
    std::uint64_t draws = 0;

private:
    const std::uint64_t stopAt_;
};

// A hundred million words would take seconds: a stop in the middle of the value ends it within
// the few thousand words before the maker next looks at the flag.
TEST(LoremIpsumMaker, AStopInsideAHugeValueEndsItWithinAFewThousandWords) {
    const WordList oneWord = parseWordList("a\n");
    const ValueMakerPtr maker = loremIpsumMaker(oneWord, 100000000);
    StoppingRandomSource random(50000);
    std::string out;
    // The maker is given this source's own flag as the stop flag, so it sees the stop set during
    // its own draws.
    EXPECT_THROW(maker->append(out, 0, {random, random.stop}), ExportCancelled);
    // The maker drew at least until the stop and then stopped within 4096 further draws, out of
    // the hundred million a full value would take.
    EXPECT_GE(random.draws, 50000u);
    EXPECT_LE(random.draws, 50000u + 4096u);
}

TEST(LoremIpsumMaker, AStopBeforeTheValueStartsDrawsNothing) {
    const ValueMakerPtr maker = loremIpsumMaker(loremWords, 3);
    ScriptedRandomSource random;
    const std::atomic<bool> stopped{true};
    std::string out;
    // The flag is already up, so the maker throws before its first draw and the unscripted source
    // is never asked.
    EXPECT_THROW(maker->append(out, 0, {random, stopped}), ExportCancelled);
    EXPECT_TRUE(random.maxima().empty());
}

} // namespace
} // namespace rowsmith
