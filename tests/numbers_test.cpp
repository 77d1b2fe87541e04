/*
 * Checks the integer and decimal parsing and formatting of core/numbers. The parsers read a
 * leading number, stop at the first character that does not fit it and give 0 where there is none.
 * The formatters are checked against fixed texts, then against std::to_chars over whole ranges,
 * random values and values right at half a cent.
 */
#include "core/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

struct IntegerCase {
    const char* text;
    std::int64_t expected;
};

class ParseIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTest, ReadsAsFarAsTheNumberGoes) {
    EXPECT_EQ(parseInteger(GetParam().text), GetParam().expected) << GetParam().text;
}

// Blanks and tabs before the number are skipped but a newline is not. A sign must touch what
// follows it and may stand before $ (hexadecimal) or % (binary). Reading stops at the first digit
// outside the base, so %102 is binary 10 = 2 and $1g is 1. Past 64 bits, 2^63 reads as INT64_MIN,
// 2^64 + 1 as 1 and sixteen F digits as −1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIntegerTest,
    ::testing::Values(IntegerCase{"", 0}, IntegerCase{"abc", 0}, IntegerCase{"42", 42},
                      IntegerCase{"  \t 17", 17}, IntegerCase{"+7", 7}, IntegerCase{"-3", -3},
                      IntegerCase{"- 3", 0}, IntegerCase{"12abc", 12}, IntegerCase{"12.9", 12},
                      IntegerCase{"$FF", 255}, IntegerCase{"$ff", 255}, IntegerCase{"-$10", -16},
                      IntegerCase{"$1g", 1}, IntegerCase{"$", 0}, IntegerCase{"%101", 5},
                      IntegerCase{"%102", 2}, IntegerCase{"+%11", 3}, IntegerCase{"\n5", 0},
                      IntegerCase{"0012", 12}, IntegerCase{"9223372036854775807", INT64_MAX},
                      IntegerCase{"-9223372036854775808", INT64_MIN},
                      // No overflow check: the digits wrap modulo 2^64.
                      IntegerCase{"9223372036854775808", INT64_MIN},
                      IntegerCase{"18446744073709551617", 1},
                      IntegerCase{"$FFFFFFFFFFFFFFFF", -1}));

TEST(FormatInteger, WritesPlainDecimalDigits) {
    EXPECT_EQ(formatInteger(0), "0");
    EXPECT_EQ(formatInteger(1234567), "1234567");
    EXPECT_EQ(formatInteger(-42), "-42");
    // INT64_MIN has no positive counterpart in int64: it is the one value whose magnitude cannot
    // be had by negating it.
    EXPECT_EQ(formatInteger(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(formatInteger(INT64_MAX), "9223372036854775807");
}

struct DecimalCase {
    const char* text;
    double expected;
};

class ParseDecimalTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ParseDecimalTest, ReadsLocaleIndependentDecimals) {
    EXPECT_DOUBLE_EQ(parseDecimal(GetParam().text), GetParam().expected) << GetParam().text;
}

// A comma ends the number (4,50 is 4), and an exponent counts only with digits (3e and 3e+ are 3).
// inf, nan and results beyond the range of double, large or small, all read as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDecimalTest,
    ::testing::Values(DecimalCase{"", 0}, DecimalCase{"x", 0}, DecimalCase{"9.99", 9.99},
                      DecimalCase{"  -1.5", -1.5}, DecimalCase{"+2", 2}, DecimalCase{"4,50", 4},
                      DecimalCase{".5", 0.5}, DecimalCase{"5.", 5}, DecimalCase{".", 0},
                      DecimalCase{"1.5e1", 15}, DecimalCase{"2E-2", 0.02}, DecimalCase{"3e", 3},
                      DecimalCase{"3e+", 3}, DecimalCase{"7.25abc", 7.25}, DecimalCase{"inf", 0},
                      DecimalCase{"nan", 0}, DecimalCase{"1e999", 0}, DecimalCase{"-1e999", 0},
                      DecimalCase{"1e-999", 0}));

TEST(FormatPrice, WritesTwoDecimalsRounded) {
    // No sign is written where the rounded value is zero, and infinity and NaN print as 0.00; 1e20
    // is written out in full, without an exponent.
    EXPECT_EQ(formatPrice(0), "0.00");
    EXPECT_EQ(formatPrice(-0.0), "0.00");
    EXPECT_EQ(formatPrice(-0.001), "0.00");
    EXPECT_EQ(formatPrice(5), "5.00");
    EXPECT_EQ(formatPrice(9.99 + 10.0), "19.99");
    EXPECT_EQ(formatPrice(-1), "-1.00");
    EXPECT_EQ(formatPrice(1234567.891), "1234567.89");
    EXPECT_EQ(formatPrice(0.126), "0.13");
    EXPECT_EQ(formatPrice(std::numeric_limits<double>::infinity()), "0.00");
    EXPECT_EQ(formatPrice(std::nan("")), "0.00");
    EXPECT_EQ(formatPrice(1e20), "100000000000000000000.00");
    EXPECT_EQ(formatPrice(-12.345), "-12.35"); // the double lies just above -12.345
    EXPECT_EQ(formatPrice(0.125), "0.12");     // exactly half a cent: to the even cent
}

// The whole-cents shortcut must give what exact decimal rounding of the double gives, also for
// values a hair's breadth from half a cent.
// What std::to_chars writes: the simple versions of formatInteger and formatPrice.
std::string integerByToChars(std::int64_t value) {
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string priceByToChars(double value) {
    // Fixed notation of the largest double runs to 309 digits, plus sign, point and two decimals,
    // so 400 chars suffice.
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
    std::string text(buffer, end);
    // to_chars keeps the sign of a negative value that rounds to zero; formatPrice writes 0.00
    // there, as the fixed cases above require.
    return text == "-0.00" ? std::string("0.00") : text;
}

TEST(FormatInteger, AgreesWithToCharsEverywhere) {
    // Every value within ±300000 is checked, then random values of random bit widths (a shift of 0
    // to 63) with their negations, then each power of ten and its neighbours, where the digit
    // count changes.
    for (std::int64_t value = -300000; value <= 300000; ++value)
        ASSERT_EQ(formatInteger(value), integerByToChars(value));
    std::mt19937_64 random(99);
    for (int i = 0; i < 100000; ++i) {
        const auto value = static_cast<std::int64_t>(random() >> (random() % 64));
        ASSERT_EQ(formatInteger(value), integerByToChars(value));
        ASSERT_EQ(formatInteger(-value), integerByToChars(-value));
    }
    // The loop's last power is 10^17: 10^18 is above INT64_MAX / 10, so the condition ends it
    // before a multiplication could overflow.
    for (std::int64_t power = 1; power <= INT64_MAX / 10; power *= 10) {
        for (const std::int64_t value :
             {power - 1, power, power + 1, -power + 1, -power, -power - 1})
            ASSERT_EQ(formatInteger(value), integerByToChars(value));
    }
}

// Random prices of every size up to where the fast path ends, and a little beyond.
TEST(FormatPrice, AgreesWithToCharsAtEveryMagnitude) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const double magnitude = std::pow(10.0, static_cast<double>(random() % 18) - 2);
        const double value = std::uniform_real_distribution<double>(-magnitude, magnitude)(random);
        ASSERT_EQ(formatPrice(value), priceByToChars(value)) << value;
    }
}

TEST(FormatPrice, AgreesWithExactRoundingNearHalfCents) {
    const auto exact = priceByToChars;
    for (long cents = -100000; cents <= 100000; cents += 7) {
        // The double nearest each half cent is checked with the doubles just above and below it.
        // So are a whole-cent value and 9.99 plus it, a sum that carries binary error as 9.99 +
        // 10.0 does above. Cents step by 7 across ±1000.
        const double half = (static_cast<double>(cents) + 0.5) / 100.0;
        for (const double value :
             {half, std::nextafter(half, 1e300), std::nextafter(half, -1e300),
              static_cast<double>(cents) / 100.0, 9.99 + static_cast<double>(cents) / 100.0}) {
            ASSERT_EQ(formatPrice(value), exact(value)) << value;
        }
    }
}

} // namespace
} // namespace rowsmith
