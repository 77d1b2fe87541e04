// Fuzz target "numbers": number reading and writing, checked against what generators/numbers.h
// promises. The input is read whole as a text, and in 8-byte pieces as 64-bit integers and as
// doubles.
#include "fuzz/fuzzcheck.h"
#include "core/numbers.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

using rowsmith::fuzz::propertyFailed;
using rowsmith::fuzz::quoted;

// Every failure message starts with this name.
constexpr std::string_view target = "numbers";

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// -?[0-9]+
bool isIntegerShape(std::string_view text) {
    // After an optional sign at least one digit must remain, so "" and "-" are both refused.
    if (!text.empty() && text[0] == '-')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (const char c : text) {
        if (!isDecimalDigit(c))
            return false;
    }
    return true;
}

// -?[0-9]+\.[0-9][0-9]
bool isPriceShape(std::string_view text) {
    // The dot must stand third from the end, with at least one digit before it. "0.00" is the
    // shortest text that passes, and "12.34" has its dot at index 2 of 5.
    if (text.size() < 4 || text[text.size() - 3] != '.')
        return false;
    return isIntegerShape(text.substr(0, text.size() - 3)) &&
           isDecimalDigit(text[text.size() - 2]) && isDecimalDigit(text[text.size() - 1]);
}

// Digits come most significant first. The do loop makes 0 give "0" and not an empty text, and
// digitsOf(255, 16, lower) gives "ff".
std::string digitsOf(std::uint64_t value, unsigned base, const char* digits) {
    std::string text;
    do {
        text.insert(text.begin(), digits[value % base]);
        value /= base;
    } while (value != 0);
    return text;
}

std::string show(double value) {
    char text[64];
    // %.17g is enough to read any double back exactly, and %a shows its exact bits, so a message
    // can tell neighbouring values apart.
    std::snprintf(text, sizeof text, "%.17g (%a)", value, value);
    return text;
}

void checkInteger(std::int64_t value) {
    const std::string text = rowsmith::formatInteger(value);
    const auto fail = [&](const std::string& what) {
        propertyFailed(target, what + ": value " + std::to_string(value) + ", formatInteger " +
                                   quoted(text));
    };
    // For 0 the text must not start with "-".
    if (!isIntegerShape(text) || (text[0] == '-') != (value < 0))
        fail("formatInteger is not decimal digits with '-' when negative");
    if (rowsmith::parseInteger(text) != value)
        fail("parseInteger(formatInteger(v)) != v");
    std::string out = "x";
    rowsmith::appendInteger(out, value);
    if (out != "x" + text)
        fail("appendInteger appends " + quoted(out.substr(1)));

    // The documented reading rules: leading blanks and tabs, a sign, "$" with hexadecimal or "%"
    // with binary digits, and the first foreign character ends the number.
    if (rowsmith::parseInteger(" \t " + text + "x") != value)
        fail("blanks before or a foreign character after change the value");
    // Negating in unsigned arithmetic keeps the lowest int64 well defined, because its magnitude
    // 2^63 fits in uint64 where -value would overflow.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string sign = value < 0 ? "-" : "+";
    const std::string hexLower = sign + "$" + digitsOf(magnitude, 16, "0123456789abcdef");
    const std::string hexUpper = sign + "$" + digitsOf(magnitude, 16, "0123456789ABCDEF");
    // The trailing "2" is not a binary digit, so it must end the number and leave the value
    // unchanged.
    const std::string binary = sign + "%" + digitsOf(magnitude, 2, "01") + "2";
    for (const std::string& other : {hexLower, hexUpper, binary}) {
        if (rowsmith::parseInteger(other) != value)
            fail("parseInteger(" + quoted(other) + ") != v");
    }
}

void checkPrice(double value) {
    const std::string text = rowsmith::formatPrice(value);
    const auto fail = [&](const std::string& what) {
        propertyFailed(target, what + ": value " + show(value) + ", formatPrice " + quoted(text));
    };
    if (!isPriceShape(text))
        fail("formatPrice does not match -?[0-9]+\\.[0-9][0-9]");
    // A negative value that rounds to zero cents must lose its sign.
    if (text == "-0.00")
        fail("formatPrice gives -0.00");
    std::string out = "x";
    rowsmith::appendPrice(out, value);
    if (out != "x" + text)
        fail("appendPrice appends " + quoted(out.substr(1)));
    // NaN and the infinities have already passed the shape and append checks before they are
    // required to give 0.00.
    if (!std::isfinite(value)) {
        if (text != "0.00")
            fail("a value that is not finite does not give 0.00");
        return;
    }
    // Half a cent, and a few units in the last place of the value itself for the values so large
    // that a double cannot tell cents apart.
    const double back = rowsmith::parseDecimal(text);
    // For 1e18 the second term is about 888, far above half a cent, because neighbouring doubles
    // near 1e18 lie 128 apart.
    const double tolerance = 0.005 + std::fabs(value) * 4 * DBL_EPSILON;
    // It is written as a negated <= so that a NaN difference fails as well.
    if (!(std::fabs(back - value) <= tolerance))
        fail("parseDecimal(formatPrice(x)) is " + show(back) + ", more than half a cent from x");
}

void checkText(std::string_view text) {
    const std::int64_t integer = rowsmith::parseInteger(text);
    bool anyHexDigit = false;
    bool anyDecimalDigit = false;
    for (const char c : text) {
        anyHexDigit |= isHexDigit(c);
        anyDecimalDigit |= isDecimalDigit(c);
    }
    // Hexadecimal letters count here because "$" followed by a to f reads as a number, so a text
    // with no 0 to 9 may still give a value.
    if (!anyHexDigit && integer != 0)
        propertyFailed(target, "parseInteger of a text without digits is " +
                                   std::to_string(integer) + ": " + quoted(text));
    if (rowsmith::parseInteger(" \t" + std::string(text)) != integer)
        propertyFailed(target, "leading blanks and tabs change parseInteger: " + quoted(text));

    const double decimal = rowsmith::parseDecimal(text);
    if (!std::isfinite(decimal))
        propertyFailed(target, "parseDecimal is not finite: " + quoted(text));
    // For decimals only 0 to 9 count, so a text without them must read as 0.
    if (!anyDecimalDigit && decimal != 0.0)
        propertyFailed(target, "parseDecimal of a text without digits is " + show(decimal) + ": " +
                                   quoted(text));
    // Whatever parseDecimal returned, which is finite by now, must also go through the price
    // checks.
    checkPrice(decimal);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkText(std::string_view(reinterpret_cast<const char*>(data), size));
    // Each full 8 bytes are read both as an integer and as a double. A tail shorter than 8 bytes
    // only takes part in the text check.
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        std::int64_t integer;
        double decimal;
        // memcpy gives both types the same bytes without breaking aliasing rules, in the machine's
        // byte order.
        std::memcpy(&integer, data + at, 8);
        std::memcpy(&decimal, data + at, 8);
        checkInteger(integer);
        checkPrice(decimal);
        // Values with few decimals, and values just below and at half a cent past a whole
        // number of cents, in both signs, which take formatPrice's slower path.
        checkPrice(static_cast<double>(integer) / 100.0);
        // The remainder keeps the magnitude below 1e11, so the result has three decimals to round:
        // 123456 gives 123.456.
        checkPrice(static_cast<double>(integer % 100000000000) / 1000.0);
        // For example, 1234 tests 12.34499, 12.344999999 and 12.345 together with their negatives.
        // A negative integer gives negative cents, so both signs come up either way.
        const double cents = static_cast<double>(integer % 100000000);
        for (const double fraction : {0.499, 0.4999999, 0.5}) {
            checkPrice((cents + fraction) / 100.0);
            checkPrice(-(cents + fraction) / 100.0);
        }
    }
    return 0;
}
