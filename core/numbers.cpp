#include "core/numbers.h"

#include <array>
#include <charconv>
#include <cmath>

namespace rowsmith {

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::int64_t parseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < text.size() && text[i] == '%') {
        base = 2;
        ++i;
    }
    // Unsigned arithmetic wraps without undefined behaviour.
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i]);
        if (digit >= base)
            break;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    if (negative)
        value = 0 - value;
    return static_cast<std::int64_t>(value);
}

std::int32_t parseInteger32(std::string_view text) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(parseInteger(text)));
}

namespace {

// Room for the 20 characters of the longest whole number, "-9223372036854775808".
constexpr std::size_t numberRoom = 24;

std::uint64_t magnitudeOf(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// The two digits of every number from 0 to 99, back to back: digits are written two at a time.
constexpr auto digitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the two digits of a number below 100 so that they end at end; returns where they start.
char* writeTwoDigitsBackwards(char* end, std::uint64_t belowHundred) {
    *--end = digitPairs[2 * belowHundred + 1];
    *--end = digitPairs[2 * belowHundred];
    return end;
}

// Writes the decimal digits of magnitude so that they end at end; returns where they start.
char* writeDigitsBackwards(char* end, std::uint64_t magnitude) {
    while (magnitude >= 100) {
        end = writeTwoDigitsBackwards(end, magnitude % 100);
        magnitude /= 100;
    }
    if (magnitude >= 10)
        return writeTwoDigitsBackwards(end, magnitude);
    *--end = static_cast<char>('0' + magnitude);
    return end;
}

// Writes value as decimal digits with a leading "-" when negative, ending at end.
char* writeIntegerBackwards(char* end, std::int64_t value) {
    char* start = writeDigitsBackwards(end, magnitudeOf(value));
    if (value < 0)
        *--start = '-';
    return start;
}

} // namespace

void appendInteger(std::string& out, std::int64_t value) {
    char buffer[numberRoom];
    const char* start = writeIntegerBackwards(buffer + numberRoom, value);
    out.append(start, static_cast<std::size_t>(buffer + numberRoom - start));
}

std::string formatInteger(std::int64_t value) {
    char buffer[numberRoom];
    return std::string(writeIntegerBackwards(buffer + numberRoom, value), buffer + numberRoom);
}

double parseDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t digits = 0;
    for (; i < text.size() && isDecimalDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDecimalDigit(text[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        if (j < text.size() && isDecimalDigit(text[j])) {
            while (j < text.size() && isDecimalDigit(text[j]))
                ++j;
            i = j;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + start, text.data() + i, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0; // too large to be finite, or too small to be told from zero
    return negative ? -value : value;
}

namespace {

// Writes a whole number of cents (below 10^17 in magnitude) as units, ".", two digits, ending at
// end; returns where it starts.
char* writeCentsBackwards(char* end, std::int64_t cents) {
    const std::uint64_t magnitude = magnitudeOf(cents);
    end = writeTwoDigitsBackwards(end, magnitude % 100);
    *--end = '.';
    char* start = writeDigitsBackwards(end, magnitude / 100);
    if (cents < 0)
        *--start = '-';
    return start;
}

// Room for any price: the largest double has 309 integer digits.
using PriceBuffer = std::array<char, 400>;

// Writes value as a price into buffer; returns the text written.
std::string_view writePrice(PriceBuffer& buffer, double value) {
    if (!std::isfinite(value))
        value = 0.0;
    // Fast path: the nearest whole number of cents, taken only when the exact distance to it
    // (fma rounds once) is clearly below half a cent, so the result is the correctly rounded one.
    if (std::fabs(value) < 1e15) {
        const double cents = std::nearbyint(value * 100.0);
        if (std::fabs(std::fma(value, 100.0, -cents)) < 0.499) {
            char* const end = buffer.data() + buffer.size();
            const auto whole = cents == 0.0 ? 0 : static_cast<std::int64_t>(cents);
            const char* start = writeCentsBackwards(end, whole);
            return std::string_view(start, static_cast<std::size_t>(end - start));
        }
    }
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed, 2)
                         .ptr;
    std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    if (text == "-0.00")
        text.remove_prefix(1);
    return text;
}

} // namespace

void appendPrice(std::string& out, double value) {
    PriceBuffer buffer;
    out.append(writePrice(buffer, value));
}

std::string formatPrice(double value) {
    PriceBuffer buffer;
    return std::string(writePrice(buffer, value));
}

} // namespace rowsmith
