/*
 * Checks the counter and fixed-text makers against shared cases. Each case gives a maker, a row,
 * the scripted draws with their expected maxima, and the expected text. Counters take no draws:
 * they compute their value from the start, the step and the row, wrapping in 32 bits. Fixed text
 * ignores the row. The last suite checks the two flags each maker reports for its values.
 */
#include "core/types/countertypes.h"
#include "tests/support/makercases.h"

#include <cstdint>

namespace rowsmith::test {
namespace {

// A 32-bit counter comes back to its start every 2^32 rows. Start 0, step 1 at row twoTo32 + 5
// gives 5. INT64_MAX is 2^32 - 1 modulo 2^32, one step short of a full round, so start INT32_MAX
// gives 2147483646.
constexpr std::int64_t twoTo32 = std::int64_t{1} << 32;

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
    caseName<MakerCase>);

// Fixed text comes out byte for byte, whatever the row: quotes, markup characters and tabs are
// kept.
INSTANTIATE_TEST_SUITE_P(
    FixedText, MakerValueTest,
    ::testing::Values(
        MakerCase{
            "TextAsTyped", [] { return fixedTextMaker(" 'a' <b>\t"); }, 7, {}, {}, " 'a' <b>\t"},
        MakerCase{"Empty", [] { return fixedTextMaker(""); }, 0, {}, {}, ""}),
    caseName<MakerCase>);

// A quote turns the first flag false, and markup or a tab turns the second false. Counters keep
// both flags true.
INSTANTIATE_TEST_SUITE_P(
    Makers, PlainValuesTest,
    ::testing::Values(
        PlainCase{"Counter", [] { return counterMaker(-3, -1); }, true, true},
        PlainCase{"PlainFixedText", [] { return fixedTextMaker("plain text"); }, true, true},
        PlainCase{"FixedTextWithAQuote", [] { return fixedTextMaker("it's"); }, false, true},
        PlainCase{"FixedTextWithMarkup", [] { return fixedTextMaker("a&b"); }, true, false},
        PlainCase{"FixedTextWithATab", [] { return fixedTextMaker("a\tb"); }, true, false}),
    caseName<PlainCase>);

} // namespace
} // namespace rowsmith::test
