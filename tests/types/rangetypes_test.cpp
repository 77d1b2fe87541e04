/*
 * Checks the number range and price makers. Each takes one draw bounded by the width of its range
 * and adds it to the lower bound; the row is ignored.
 */
#include "core/types/rangetypes.h"
#include "tests/support/makercases.h"

namespace rowsmith::test {
namespace {

// From -3 to 3 the draw's maximum is 6, so answer 4 gives -3 + 4 = 1. Equal bounds draw with
// maximum 0.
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
    caseName<MakerCase>);

// Prices draw in whole cents. 9.99 to 19.99 gives maximum 1000, and 15 to 20 gives 500, so answer
// 1 gives 15.01. -1 plus 100 cents prints 0.00, with no minus sign.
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
    caseName<MakerCase>);

// Numbers and prices contain no quotes or markup, so both flags stay true.
INSTANTIATE_TEST_SUITE_P(
    Makers, PlainValuesTest,
    ::testing::Values(PlainCase{"NumberRange", [] { return numberRangeMaker(-5, 5); }, true, true},
                      PlainCase{"Price", [] { return randomPriceMaker(-1.5, 2.5); }, true, true}),
    caseName<PlainCase>);

} // namespace
} // namespace rowsmith::test
