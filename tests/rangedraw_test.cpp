/*
 * Checks drawing integers and prices between two bounds from a random source. A scripted source
 * hands out set answers, and its maxima() lists the maximum each draw asked for, so each test
 * checks both the value and the span given to the source. The system source is checked for its
 * range and for a fixed seeded sequence.
 */
#include "core/numbers.h"
#include "core/rangedraw.h"
#include "tests/support/scriptedrandom.h"

#include <set>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::ScriptedRandomSource;

TEST(DrawNumberInRange, HandsTheSpanToTheSourceAndAddsTheOffset) {
    // Each draw asks for a number up to hi − lo and adds the lower bound. Answer 6 on −3..3 gives
    // 3, answer 3 on 16..31 gives 19, and equal bounds ask for 0.
    ScriptedRandomSource random({0, 6, 3, 0});
    EXPECT_EQ(drawNumberInRange(-3, 3, random), -3);
    EXPECT_EQ(drawNumberInRange(-3, 3, random), 3);
    EXPECT_EQ(drawNumberInRange(16, 31, random), 19);
    EXPECT_EQ(drawNumberInRange(5, 5, random), 5);
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{6, 6, 15, 0}));
}

TEST(DrawNumberInRange, BoundsInTheWrongOrderDrawBetweenThem) {
    ScriptedRandomSource random({0, 10});
    // Swapped bounds give the same span of 10 and count from the smaller one.
    EXPECT_EQ(drawNumberInRange(10, 0, random), 0);
    EXPECT_EQ(drawNumberInRange(10, 0, random), 10);
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{10, 10}));
}

TEST(DrawNumberInRange, CoversTheFullSixtyFourBitSpanWithoutOverflow) {
    ScriptedRandomSource random({0, UINT64_MAX, 2});
    // INT64_MAX − INT64_MIN is 2^64 − 1, the whole unsigned range; answer 0 lands on INT64_MIN
    // whichever bound comes first.
    EXPECT_EQ(drawNumberInRange(INT64_MAX, INT64_MIN, random), INT64_MIN);
    EXPECT_EQ(drawNumberInRange(INT64_MIN, INT64_MAX, random), INT64_MAX);
    const std::int64_t big = 5000000000;
    EXPECT_EQ(drawNumberInRange(big, big + 2, random), big + 2);
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{UINT64_MAX, UINT64_MAX, 2}));
}

TEST(DrawPrice, DrawsCentsBetweenTheBounds) {
    // Prices are drawn in cents: 9.99 to 19.99 is 1000 cents, so answer 1000 gives 19.99. On −1..1
    // (200 cents) answer 100 gives 0.00, and on reversed 1..−1 answer 200 gives 1.00.
    ScriptedRandomSource random({0, 1000, 0, 100, 200, 500});
    EXPECT_EQ(formatPrice(drawPrice(9.99, 19.99, random)), "9.99");
    EXPECT_EQ(formatPrice(drawPrice(9.99, 19.99, random)), "19.99");
    EXPECT_EQ(formatPrice(drawPrice(5, 5, random)), "5.00");
    EXPECT_EQ(formatPrice(drawPrice(-1, 1, random)), "0.00");
    EXPECT_EQ(formatPrice(drawPrice(1, -1, random)), "1.00");
    EXPECT_EQ(formatPrice(drawPrice(15, 20, random)), "20.00");
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{1000, 1000, 0, 200, 200, 500}));
}

TEST(DrawPrice, RoundsHalfCentStepsToEven) {
    // 0.005 apart: half a step rounds to the even count, 0.
    ScriptedRandomSource random({0});
    drawPrice(0, 0.005, random);
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{0}));
}

TEST(DrawPrice, FarApartBoundsStayFiniteAndBetweenThem) {
    // 2^32 dollars are 429496729600 cents, still drawn exactly. For ±1e300 the scripted answer
    // 2^53 − 1 must give the upper bound and 0 the lower, both finite.
    ScriptedRandomSource random({0, 4294967296ULL * 100, (std::uint64_t{1} << 53) - 1, 0});
    EXPECT_EQ(formatPrice(drawPrice(0, 4294967296.0, random)), "0.00");
    EXPECT_EQ(formatPrice(drawPrice(0, 4294967296.0, random)), "4294967296.00");
    const double huge = 1e300;
    EXPECT_EQ(drawPrice(-huge, huge, random), huge);
    EXPECT_EQ(drawPrice(-huge, huge, random), -huge);
}

TEST(SystemRandomSource, EveryValueOfASmallRangeAppearsAndNothingOutside) {
    SystemRandomSource random;
    std::set<std::int64_t> seen;
    // All seven values of −3..3 must show up within 2000 draws.
    for (int i = 0; i < 2000; ++i) {
        const auto value = drawNumberInRange(-3, 3, random);
        ASSERT_GE(value, -3);
        ASSERT_LE(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 7u);
}

TEST(SystemRandomSource, DrawsStayWithinAnyMaximum) {
    SystemRandomSource random(12345);
    // The maxima include one just over half of 2^64, and UINT64_MAX − 1.
    for (std::uint64_t max :
         std::vector<std::uint64_t>{0, 1, 2, 1000, (1ULL << 63) + 5, UINT64_MAX - 1}) {
        for (int i = 0; i < 200; ++i)
            ASSERT_LE(random.uniform(max), max);
    }
}

// xoshiro256** seeded through SplitMix64, with Lemire's bounded draws: the same seed gives these
// values, whatever the implementation does to make a draw cheaper. The seventh and ninth draws
// reject their first value and draw again.
TEST(SystemRandomSource, ASeedGivesAFixedSequenceOfDraws) {
    SystemRandomSource random(42);
    const std::uint64_t overHalf = (std::uint64_t{1} << 63) + 5;
    const std::vector<std::uint64_t> maxima{
        UINT64_MAX, 0, 1, 28, 2000, overHalf, overHalf, overHalf, overHalf, UINT64_MAX - 1, 999};
    std::vector<std::uint64_t> drawn;
    for (const std::uint64_t max : maxima)
        drawn.push_back(random.uniform(max));
    EXPECT_EQ(drawn, (std::vector<std::uint64_t>{1546998764402558742u, 0u, 1u, 26u, 1984u,
                                                 7099593415032875296u, 7839944112658907208u,
                                                 7022439175346172483u, 6294516714055408828u,
                                                 5362058279183681892u, 801u}));
}

} // namespace
} // namespace rowsmith
