// Fuzz target "valuemakers": the maker of every registered data type, made through its descriptor
// from field texts taken from the input by the field's label, and checked against the rules of its
// values where the target knows them; every type's values are checked for the plain-values claim.
// A counter of any step is checked on its own as well. The input's texts (see splitFields) are, in
// order: From, To, counter start, counter step, fixed text, number of words, word-list file (the
// list of every list a type draws from), row; missing ones are empty. A maker that calls its
// values plain in the SQL or XML format must make only values that the format leaves unquoted,
// settled values (an export's usernames) included.
#include "core/datatypes.h"
#include "core/exportprogress.h"
#include "core/numbers.h"
#include "core/random.h"
#include "core/rowformat.h"
#include "core/sqltext.h"
#include "core/types/countertypes.h"
#include "core/usernames.h"
#include "core/wordlists.h"
#include "core/xmltext.h"
#include "fuzz/fuzzcheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string_view>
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

// What the check of one type gets: the type's maker, the texts it was made from, the word list it
// draws from, and the rows and sources to use.
struct Run {
    const rowsmith::ValueMaker& maker;
    rowsmith::FieldTexts texts;
    const rowsmith::WordList& list;
    const std::vector<std::int64_t>& rows;
    rowsmith::RandomSource& random;
    std::uint64_t seed;
};

// The values of the rows, checked only for what every maker must hold to (see valueOf).
void checkValues(const Run& run) {
    for (const std::int64_t rowIndex : run.rows)
        valueOf(run.maker, rowIndex, run.random);
}

// A maker whose values an export settles (unique usernames): the settled values of a block of rows
// from the typed row on hold to the plain claim too, and are all different.
void checkSettledValues(const Run& run) {
    constexpr std::int64_t blockRows = 5;
    const std::unique_ptr<rowsmith::SettledValues> settled =
        run.maker.settledValues({run.seed, 1, static_cast<std::uint64_t>(blockRows)});
    if (!settled)
        return;
    const std::int64_t first = std::min(run.rows.back(), INT64_MAX - blockRows);
    settled->prepare(first, first + blockRows);
    settled->settle(running);
    std::set<std::string> values;
    for (std::int64_t rowIndex = first; rowIndex < first + blockRows; ++rowIndex) {
        std::string value;
        settled->append(value, rowIndex);
        checkPlainClaim(run.maker, value);
        if (!values.insert(value).second)
            propertyFailed(target, "a settled value came twice: " + quoted(value));
    }
}

// "From:" and "To:" read as whole numbers.
void checkNumberRange(const Run& run) {
    const std::int64_t fromValue = rowsmith::parseInteger(run.texts[0]);
    const std::int64_t toValue = rowsmith::parseInteger(run.texts[1]);
    for (const std::int64_t rowIndex : run.rows) {
        const std::string value = valueOf(run.maker, rowIndex, run.random);
        const std::int64_t back = rowsmith::parseInteger(value);
        if (!isIntegerShape(value) || rowsmith::formatInteger(back) != value)
            propertyFailed(target, "number range value is not a decimal integer: " + quoted(value));
        if (back < std::min(fromValue, toValue) || back > std::max(fromValue, toValue))
            propertyFailed(target, "number range value " + value + " outside " +
                                       std::to_string(fromValue) + " and " +
                                       std::to_string(toValue));
    }
}

// "From:" and "To:" read as decimals.
void checkRandomPrice(const Run& run) {
    const std::string_view fromText = run.texts[0];
    const std::string_view toText = run.texts[1];
    const double fromValue = rowsmith::parseDecimal(fromText);
    const double toValue = rowsmith::parseDecimal(toText);
    const bool exact =
        std::fabs(fromValue) < exactCentsBelow && std::fabs(toValue) < exactCentsBelow;
    const double lowCents = std::floor(std::min(fromValue, toValue) * 100);
    const double highCents = std::ceil(std::max(fromValue, toValue) * 100);
    for (const std::int64_t rowIndex : run.rows) {
        const std::string value = valueOf(run.maker, rowIndex, run.random);
        if (!isPriceShape(value) || value == "-0.00")
            propertyFailed(target, "price is not -?[0-9]+\\.[0-9][0-9]: " + quoted(value));
        const auto cents = static_cast<double>(centsOf(value));
        if (exact && (cents < lowCents || cents > highCents))
            propertyFailed(target, "price " + value + " outside the cents of " + quoted(fromText) +
                                       " and " + quoted(toText));
    }
}

void checkCounter(const rowsmith::ValueMaker& maker, std::int32_t startValue,
                  std::int32_t stepValue, const std::vector<std::int64_t>& rows,
                  rowsmith::RandomSource& random) {
    for (const std::int64_t rowIndex : rows) {
        const __int128 exact = __int128{startValue} + __int128{stepValue} * rowIndex;
        const auto expected = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(static_cast<unsigned __int128>(exact)));
        const std::string value = valueOf(maker, rowIndex, random);
        if (value != std::to_string(expected))
            propertyFailed(target, "counter from " + std::to_string(startValue) + " by " +
                                       std::to_string(stepValue) + " gives row " +
                                       std::to_string(rowIndex) + " " + quoted(value) + ", not " +
                                       std::to_string(expected));
    }
}

// A counting type of step, from "Start from:".
template <std::int32_t step> void checkCountingType(const Run& run) {
    checkCounter(run.maker, rowsmith::parseInteger32(run.texts[0]), step, run.rows, run.random);
}

// A counter of any step, which the counting types (by one) never make.
void checkCounterOfStep(std::string_view startText, std::string_view stepText,
                        const std::vector<std::int64_t>& rows, rowsmith::RandomSource& random) {
    const std::int32_t startValue = rowsmith::parseInteger32(startText);
    const std::int32_t stepValue = rowsmith::parseInteger32(stepText);
    checkCounter(*rowsmith::counterMaker(startValue, stepValue), startValue, stepValue, rows,
                 random);
}

// "Content:" as it stands.
void checkFixedText(const Run& run) {
    const std::string& fixed = run.texts[0];
    for (const std::int64_t rowIndex : run.rows) {
        if (valueOf(run.maker, rowIndex, run.random) != fixed)
            propertyFailed(target, "fixed text changed: " + quoted(fixed));
    }
}

// A typed count of words, brought below what loremBudget allows for the list's longest word.
std::int32_t wordCount(std::string_view typed, const rowsmith::WordList& list) {
    const std::int32_t count = rowsmith::parseInteger32(typed);
    const auto most = static_cast<std::int32_t>(loremBudget / (list.longestLength() + 1));
    return count > most ? count % (most + 1) : count;
}

// "Maximum of words:" from the list, with a source of its own that records the words drawn.
void checkLoremIpsum(const Run& run) {
    const rowsmith::WordList& list = run.list;
    const std::int32_t count = rowsmith::parseInteger32(run.texts[0]);
    RecordingSource random(run.seed);
    const std::string value = valueOf(run.maker, 0, random);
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
            run.maker.append(out, 0, {random, stopped});
            propertyFailed(target, "a stopped Lorem ipsum value was made whole");
        } catch (const rowsmith::ExportCancelled&) {
        }
    }
}

// The rules known of the types' values, by type name; other types get checkValues.
const std::map<std::string_view, void (*)(const Run&)> checksByType{
    {"Number range", checkNumberRange},    {"Random price", checkRandomPrice},
    {"Incremental", checkCountingType<1>}, {"Decremental", checkCountingType<-1>},
    {"Free definable", checkFixedText},    {"Lorem ipsum", checkLoremIpsum},
};

// The input's text for each field label; a field of another label gets the fixed text's.
const std::map<std::string_view, Field> fieldsByLabel{
    {"From:", from},
    {"To:", to},
    {"Start from:", start},
    {"Content:", text},
    {"Maximum of words:", words},
};

// The texts of type's fields from the input's, a count of words brought below the budget.
std::vector<std::string> textsOf(const rowsmith::DataType& type,
                                 const std::vector<std::string>& fields,
                                 const rowsmith::WordList& list) {
    std::vector<std::string> texts;
    for (const rowsmith::AttributeField& field : type.fields) {
        const auto known = fieldsByLabel.find(field.label);
        const Field input = known == fieldsByLabel.end() ? text : known->second;
        texts.push_back(input == words ? rowsmith::formatInteger(wordCount(fields[words], list))
                                       : fields[input]);
    }
    return texts;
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
    const rowsmith::WordList list = rowsmith::parseWordList(std::move(fields[wordList]));
    // Every input starts with no username taken, so that it gives the same values every time.
    rowsmith::clearUsernameRegistry();
    // Rows are counted from 0: the typed row keeps its low 63 bits.
    const std::vector<std::int64_t> rows{0, 1, 2, 4096,
                                         rowsmith::parseInteger(fields[row]) & INT64_MAX};
    std::size_t typesWithRules = 0;
    for (const rowsmith::DataType* type : rowsmith::dataTypes()) {
        const std::vector<std::string> texts = textsOf(*type, fields, list);
        const std::vector<const rowsmith::WordList*> lists(type->wordLists.size(), &list);
        const rowsmith::ValueMakerPtr maker = type->makeValues(texts, lists);
        const Run run{*maker, texts, list, rows, random, seed};
        const auto rules = checksByType.find(type->name);
        checkSettledValues(run);
        if (rules == checksByType.end()) {
            checkValues(run);
        } else {
            rules->second(run);
            ++typesWithRules;
        }
    }
    // A renamed type would otherwise lose its rules unseen.
    if (typesWithRules != checksByType.size())
        propertyFailed(target, "a type with rules is not registered under its name");
    checkCounterOfStep(fields[start], fields[step], rows, random);
    return 0;
}
