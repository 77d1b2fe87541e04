// Fuzz target "valuemakers": the value makers of the types with attributes, made from attribute
// texts read the way the generators read their fields, and checked against the rules of their
// values. The input's texts (see splitFields) are, in order: From, To, counter start, counter step,
// fixed text, number of words, word-list file, row; missing ones are empty. A maker that calls its
// values plain in the SQL or XML format must make only values that the format leaves unquoted.
#include "core/exportprogress.h"
#include "core/numbers.h"
#include "core/random.h"
#include "core/rowformat.h"
#include "core/sqltext.h"
#include "core/types/countertypes.h"
#include "core/types/loremipsumtype.h"
#include "core/types/rangetypes.h"
#include "core/wordlists.h"
#include "core/xmltext.h"
#include "fuzz/fuzzcheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

using rowsmith::fuzz::propertyFailed;
using rowsmith::fuzz::quoted;

constexpr std::string_view target = "valuemakers";

enum Field : std::size_t { from, to, start, step, text, words, wordList, row, fieldCount };

// Bytes a Lorem ipsum value may take at most, so that every input runs in milliseconds.
constexpr std::uint64_t loremBudget = 256 * 1024;

// Bounds of prices whose cents a double holds exactly, with room to spare.
constexpr double exactCentsBelow = 1e12;

const std::atomic<bool> running{false};
const std::atomic<bool> stopped{true};

// A seeded system source that remembers the maximum and the answer of every draw.
class RecordingSource final : public rowsmith::RandomSource {
public:
    explicit RecordingSource(std::uint64_t seed) : RandomSource(seed, Draws::ThroughDraw) {}
    std::uint64_t draw(std::uint64_t max) override {
        const std::uint64_t answer = RandomSource::draw(max);
        draws.emplace_back(max, answer);
        return answer;
    }

    std::vector<std::pair<std::uint64_t, std::uint64_t>> draws;
};

// A maker that calls its values plain in a format makes only values that the format leaves as
// they are, for the row engine does not quote them.
void checkPlainClaim(const rowsmith::ValueMaker& maker, std::string_view value) {
    static const std::array formats{rowsmith::sqlRowFormat("t", {"a"}),
                                    rowsmith::xmlRowFormat("t", {"a"})};
    for (const rowsmith::RowFormat& format : formats) {
        if (maker.valuesArePlain(format.isPlainValue) && !format.isPlainValue(value))
            propertyFailed(target, "a value called plain needs quoting: " + quoted(value));
    }
}

std::string valueOf(const rowsmith::ValueMaker& maker, std::int64_t rowIndex,
                    rowsmith::RandomSource& random) {
    std::string out = "|";
    maker.append(out, rowIndex, {random, running});
    if (out.empty() || out[0] != '|')
        propertyFailed(target, "a maker changed the row's text before its value: " + quoted(out));
    checkPlainClaim(maker, std::string_view(out).substr(1));
    return out.substr(1);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// -?[0-9]+
bool isIntegerShape(std::string_view value) {
    if (!value.empty() && value[0] == '-')
        value.remove_prefix(1);
    return !value.empty() && std::ranges::all_of(value, isDigit);
}

// -?[0-9]+\.[0-9][0-9]
bool isPriceShape(std::string_view value) {
    const std::size_t n = value.size();
    return n >= 4 && value[n - 3] == '.' && isIntegerShape(value.substr(0, n - 3)) &&
           isDigit(value[n - 2]) && isDigit(value[n - 1]);
}

// A price text of the shape above as a whole number of cents.
std::int64_t centsOf(std::string_view value) {
    std::string digits(value.substr(0, value.size() - 3));
    digits += value.substr(value.size() - 2);
    return rowsmith::parseInteger(digits);
}

void checkNumberRange(std::string_view fromText, std::string_view toText,
                      const std::vector<std::int64_t>& rows, rowsmith::RandomSource& random) {
    const std::int64_t fromValue = rowsmith::parseInteger(fromText);
    const std::int64_t toValue = rowsmith::parseInteger(toText);
    const auto maker = rowsmith::numberRangeMaker(fromValue, toValue);
    for (const std::int64_t rowIndex : rows) {
        const std::string value = valueOf(*maker, rowIndex, random);
        const std::int64_t back = rowsmith::parseInteger(value);
        if (!isIntegerShape(value) || rowsmith::formatInteger(back) != value)
            propertyFailed(target, "number range value is not a decimal integer: " + quoted(value));
        if (back < std::min(fromValue, toValue) || back > std::max(fromValue, toValue))
            propertyFailed(target, "number range value " + value + " outside " +
                                       std::to_string(fromValue) + " and " +
                                       std::to_string(toValue));
    }
}

void checkRandomPrice(std::string_view fromText, std::string_view toText,
                      const std::vector<std::int64_t>& rows, rowsmith::RandomSource& random) {
    const double fromValue = rowsmith::parseDecimal(fromText);
    const double toValue = rowsmith::parseDecimal(toText);
    const auto maker = rowsmith::randomPriceMaker(fromValue, toValue);
    const bool exact =
        std::fabs(fromValue) < exactCentsBelow && std::fabs(toValue) < exactCentsBelow;
    const double lowCents = std::floor(std::min(fromValue, toValue) * 100);
    const double highCents = std::ceil(std::max(fromValue, toValue) * 100);
    for (const std::int64_t rowIndex : rows) {
        const std::string value = valueOf(*maker, rowIndex, random);
        if (!isPriceShape(value) || value == "-0.00")
            propertyFailed(target, "price is not -?[0-9]+\\.[0-9][0-9]: " + quoted(value));
        const auto cents = static_cast<double>(centsOf(value));
        if (exact && (cents < lowCents || cents > highCents))
            propertyFailed(target, "price " + value + " outside the cents of " + quoted(fromText) +
                                       " and " + quoted(toText));
    }
}

void checkCounter(std::string_view startText, std::string_view stepText,
                  const std::vector<std::int64_t>& rows, rowsmith::RandomSource& random) {
    const std::int32_t startValue = rowsmith::parseInteger32(startText);
    const std::int32_t stepValue = rowsmith::parseInteger32(stepText);
    const auto maker = rowsmith::counterMaker(startValue, stepValue);
    for (const std::int64_t rowIndex : rows) {
        const __int128 exact = __int128{startValue} + __int128{stepValue} * rowIndex;
        const auto expected = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(static_cast<unsigned __int128>(exact)));
        const std::string value = valueOf(*maker, rowIndex, random);
        if (value != std::to_string(expected))
            propertyFailed(target, "counter from " + std::to_string(startValue) + " by " +
                                       std::to_string(stepValue) + " gives row " +
                                       std::to_string(rowIndex) + " " + quoted(value) + ", not " +
                                       std::to_string(expected));
    }
}

void checkFixedText(const std::string& fixed, const std::vector<std::int64_t>& rows,
                    rowsmith::RandomSource& random) {
    const auto maker = rowsmith::fixedTextMaker(fixed);
    for (const std::int64_t rowIndex : rows) {
        if (valueOf(*maker, rowIndex, random) != fixed)
            propertyFailed(target, "fixed text changed: " + quoted(fixed));
    }
}

// A typed count of words, brought below what loremBudget allows for the list's longest word.
std::int32_t wordCount(std::string_view typed, const rowsmith::WordList& list) {
    const std::int32_t count = rowsmith::parseInteger32(typed);
    const auto most = static_cast<std::int32_t>(loremBudget / (list.longestLength() + 1));
    return count > most ? count % (most + 1) : count;
}

void checkLoremIpsum(std::string_view countText, std::string listBytes, std::uint64_t seed) {
    const rowsmith::WordList list = rowsmith::parseWordList(std::move(listBytes));
    const std::int32_t count = wordCount(countText, list);
    const auto maker = rowsmith::loremIpsumMaker(list, count);
    RecordingSource random(seed);
    const std::string value = valueOf(*maker, 0, random);
    // Every draw picks a word of the list; the words, joined by single spaces, are the value.
    std::string expected;
    for (const auto& [max, answer] : random.draws) {
        if (max != static_cast<std::uint64_t>(list.count()) - 1)
            propertyFailed(target, "a word was drawn from 0 to " + std::to_string(max) +
                                       " in a list of " + std::to_string(list.count()));
        expected += list.item(static_cast<int>(answer));
        expected += ' ';
    }
    if (list.count() == 0 && count > 0)
        expected.assign(static_cast<std::size_t>(count), ' ');
    if (!expected.empty())
        expected.pop_back();
    const std::size_t drawn = random.draws.size();
    if (list.count() > 0 && drawn != static_cast<std::size_t>(std::max(count, 0)))
        propertyFailed(target, std::to_string(drawn) + " words drawn for a count of " +
                                   std::to_string(count));
    if (value != expected)
        propertyFailed(target, "Lorem ipsum value " + quoted(value) + " is not its words " +
                                   quoted(expected) + " joined by single spaces");

    if (count > 0) {
        std::string out;
        try {
            maker->append(out, 0, {random, stopped});
            propertyFailed(target, "a stopped Lorem ipsum value was made whole");
        } catch (const rowsmith::ExportCancelled&) {
        }
    }
}

std::uint64_t seedOf(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 0x100000001b3u;
    return hash;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> fields = rowsmith::fuzz::splitFields(data, size);
    fields.resize(fieldCount);
    const std::uint64_t seed = seedOf(data, size);
    rowsmith::SystemRandomSource random(seed);
    // Rows are counted from 0: the typed row keeps its low 63 bits.
    const std::vector<std::int64_t> rows{0, 1, 2, 4096,
                                         rowsmith::parseInteger(fields[row]) & INT64_MAX};
    checkNumberRange(fields[from], fields[to], rows, random);
    checkRandomPrice(fields[from], fields[to], rows, random);
    checkCounter(fields[start], fields[step], rows, random);
    checkFixedText(fields[text], rows, random);
    checkLoremIpsum(fields[words], std::move(fields[wordList]), seed);
    return 0;
}
