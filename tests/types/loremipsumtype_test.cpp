/*
 * Checks the lorem ipsum maker. It draws one index per word from a word list and joins the words
 * with single spaces; the row is unused. A stop flag passed with the random source cancels a value
 * before or during drawing. StoppingRandomSource lets a test choose the exact draw that sets the
 * flag.
 */
#include "core/exportprogress.h"
#include "core/types/loremipsumtype.h"
#include "core/wordlists.h"
#include "tests/support/makercases.h"

namespace rowsmith::test {
namespace {

const WordList loremWords = parseWordList("ipsum\ndolor\n");
// The first word keeps its trailing space. This lets a case tell the maker's own separator apart
// from a space inside a word.
const WordList spacedWord = parseWordList("end \nx\n");
const WordList markupWord = parseWordList("a<b\n");
// An empty list takes no draws but still yields count minus one spaces, so three words give two
// spaces.
const WordList noWords;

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
    caseName<MakerCase>);

// A markup character in any word turns the second flag false.
INSTANTIATE_TEST_SUITE_P(
    Makers, PlainValuesTest,
    ::testing::Values(
        PlainCase{"PlainLorem", [] { return loremIpsumMaker(loremWords, 9); }, true, true},
        PlainCase{"LoremWithMarkup", [] { return loremIpsumMaker(markupWord, 9); }, true, false}),
    caseName<PlainCase>);

// Answers every draw with 0 and sets the stop flag at its draw number stopAt.
class StoppingRandomSource final : public RandomSource {
public:
    explicit StoppingRandomSource(std::uint64_t stopAt) : stopAt_(stopAt) {}
    std::uint64_t draw(std::uint64_t) override {
        // The count is raised before the comparison, so a stopAt of 50000 sets the flag on the
        // 50000th draw. Every later draw still returns 0.
        if (++draws == stopAt_)
            stop.store(true);
        return 0;
    }

    // Public so the test can pass the flag to append and read the draw count afterwards.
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
    // With one word, every draw has maximum 0 and answer 0. The full value would be a hundred
    // million copies of a; the test requires a throw instead.
    EXPECT_THROW(maker->append(out, 0, {random, random.stop}), ExportCancelled);
    EXPECT_GE(random.draws, 50000u);
    // The maker may make up to 4096 more draws after the one that set the flag, then it must throw
    // ExportCancelled.
    EXPECT_LE(random.draws, 50000u + 4096u);
}

TEST(LoremIpsumMaker, AStopBeforeTheValueStartsDrawsNothing) {
    const ValueMakerPtr maker = loremIpsumMaker(loremWords, 3);
    ScriptedRandomSource random;
    // The flag is already set, so append must throw before its first draw. The empty list of
    // maxima confirms that no draw was made.
    const std::atomic<bool> stopped{true};
    std::string out;
    EXPECT_THROW(maker->append(out, 0, {random, stopped}), ExportCancelled);
    EXPECT_TRUE(random.maxima().empty());
}

} // namespace
} // namespace rowsmith::test
