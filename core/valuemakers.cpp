/*
 * Defines each data type's maker as a final class in an anonymous namespace, reached only through
 * a factory that returns it as a const ValueMaker. Every maker keeps its attributes in const
 * fields or references, and draws only from the context's random source, so one instance serves
 * all worker threads at once. widestValueBytes comes from the bounds or the lists' longest words,
 * and valuesArePlain passes the bytes the values are built from to the format's per-byte test.
 * Only the counter uses the row, and the lorem maker checks memory and the stop flag itself.
 */
#include "core/valuemakers.h"

#include "core/exportprogress.h"
#include "core/memorybudget.h"
#include "core/numbers.h"
#include "core/rangedraw.h"
#include "core/usernames.h"
#include "core/wordlists.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace rowsmith {

std::size_t widestCounterWidth(std::int32_t first, std::int32_t step, std::int64_t count) {
    // Computed in 64 bits so that a last value beyond the 32-bit range can be detected below. For
    // example, first 95, step 3 and count 3 give last 101, so the width is 3, that of 101.
    const std::int64_t last = std::int64_t{first} + std::int64_t{step} * (count - 1);
    // Past either end the count wraps around and passes the smallest value, the widest of all.
    if (last > std::numeric_limits<std::int32_t>::max() ||
        last < std::numeric_limits<std::int32_t>::min())
        return formatInteger(std::numeric_limits<std::int32_t>::min()).size();
    // The values run monotonically from first to last, and width grows with magnitude, so one of
    // the two ends is the widest: from -100 to 5 it is -100.
    return std::max(formatInteger(first).size(), formatInteger(last).size());
}

namespace {

// The bytes that numbers, prices and counters are written with.
constexpr std::string_view numberBytes = "-.0123456789";

// The most words of a username (two at least) times the longest syllable, and its underscores.
std::size_t widestUsernameBytes(std::int32_t maxSyllables) {
    constexpr std::size_t maxUnderscores = 2;
    const std::size_t longest =
        std::ranges::max(usernameSyllables, {}, &std::string_view::size).size();
    // Fewer than two syllables still counts as two. For example, maxSyllables 4 and a longest
    // syllable of 3 letters give 4 * 3 + 2 = 14.
    return static_cast<std::size_t>(std::max(maxSyllables, 2)) * longest + maxUnderscores;
}

class NumberRangeMaker final : public ValueMaker {
public:
    NumberRangeMaker(std::int64_t from, std::int64_t to) : from_(from), to_(to) {}
    // The row is ignored, so each value is a fresh draw from the asking thread's source.
    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        appendInteger(out, drawNumberInRange(from_, to_, context.random));
    }
    std::size_t widestValueBytes() const override {
        // The longer bound is the widest value: from -1000 to 5, "-1000" is 5 bytes.
        return std::max(formatInteger(from_).size(), formatInteger(to_).size());
    }
    // The test judges each byte on its own, so passing the bytes every number is written with
    // covers every value.
    bool valuesArePlain(PlainTest isPlain) const override { return isPlain(numberBytes); }

private:
    const std::int64_t from_;
    const std::int64_t to_;
};

class RandomPriceMaker final : public ValueMaker {
public:
    RandomPriceMaker(double from, double to) : from_(from), to_(to) {}
    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        appendPrice(out, drawPrice(from_, to_, context.random));
    }
    // No price between the bounds is longer than both.
    std::size_t widestValueBytes() const override {
        return std::max(formatPrice(from_).size(), formatPrice(to_).size());
    }
    bool valuesArePlain(PlainTest isPlain) const override { return isPlain(numberBytes); }

private:
    const double from_;
    const double to_;
};

class CounterMaker final : public ValueMaker {
public:
    CounterMaker(std::int32_t start, std::int32_t step) : start_(start), step_(step) {}
    // Row and step are multiplied in unsigned 32-bit arithmetic, so the result wraps instead of
    // overflowing.
    void append(std::string& out, std::int64_t row, const MakeContext&) const override {
        // Only the low 32 bits of the row count in 32-bit arithmetic; unsigned, it wraps.
        const auto offset = static_cast<std::uint32_t>(row) * static_cast<std::uint32_t>(step_);
        // For example, start 2147483647, step 1 and row 1 wrap to the smallest 32-bit value.
        appendInteger(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(start_) + offset));
    }
    std::size_t widestWidth(std::int64_t rows) const override {
        // A tighter bound than widestValueBytes, known from the export's row count.
        return widestCounterWidth(start_, step_, rows);
    }
    std::size_t widestValueBytes() const override {
        // Wrapping can reach any 32-bit value, so the bound is the width of the smallest one.
        return formatInteger(std::numeric_limits<std::int32_t>::min()).size();
    }
    bool valuesArePlain(PlainTest isPlain) const override { return isPlain(numberBytes); }

private:
    const std::int32_t start_;
    const std::int32_t step_;
};

class FixedTextMaker final : public ValueMaker {
public:
    explicit FixedTextMaker(std::string text) : text_(std::move(text)) {}
    void append(std::string& out, std::int64_t, const MakeContext&) const override { out += text_; }
    std::size_t widestValueBytes() const override { return text_.size(); }
    // The exact text is tested, since it is every value.
    bool valuesArePlain(PlainTest isPlain) const override { return isPlain(text_); }

private:
    const std::string text_;
};

// Texts below this size cannot exhaust memory on their own, so they skip the (slower) check.
constexpr std::uint64_t memoryCheckFrom = std::uint64_t{1} << 20;

// Words between two looks at the stop flag: a few microseconds of work, so that a cancel ends
// even a value of millions of words at once.
constexpr std::int32_t wordsBetweenStopChecks = 4096;

class LoremIpsumMaker final : public ValueMaker {
public:
    LoremIpsumMaker(const WordList& words, std::int32_t maxWords)
        : words_(words), maxWords_(maxWords) {}

    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        // pop_back below takes off the space after the last word; with no words it would take a
        // byte appended before this value.
        if (maxWords_ <= 0)
            return;
        const std::uint64_t most = widestValueBytes();
        // This runs before any draw, so a text too large to hold throws std::bad_alloc before work
        // is done. For example, 300000 words with a longest word of 10 bytes bound to 3300000
        // bytes, which is above the 1 MiB threshold.
        if (most >= memoryCheckFrom)
            requireMemoryFor(most);
        // The stop flag is checked before each chunk, the first included. For example, 10000 words
        // run as chunks of 4096, 4096 and 1808.
        for (std::int32_t left = maxWords_; left > 0; left -= wordsBetweenStopChecks) {
            if (context.stop.load(std::memory_order_relaxed))
                throw ExportCancelled();
            appendWords(out, std::min(left, wordsBetweenStopChecks), context.random);
        }
        // Removes the space that follows the last word.
        out.pop_back();
    }
    std::size_t widestValueBytes() const override {
        // Each word is counted with its following space, so the bound is one byte above the
        // longest value.
        return static_cast<std::size_t>(std::max(maxWords_, 0)) * (words_.longestLength() + 1);
    }
    bool valuesArePlain(PlainTest isPlain) const override {
        // The joining space is tested as well as the words' bytes.
        return isPlain(" ") && isPlain(words_.allBytes());
    }

private:
    // count picks, each followed by one space.
    void appendWords(std::string& out, std::int32_t count, RandomSource& random) const {
        for (std::int32_t i = 0; i < count; ++i) {
            out += pickWord(words_, random);
            out += ' ';
        }
    }

    const WordList& words_;
    const std::int32_t maxWords_;
};

class WordPickMaker final : public ValueMaker {
public:
    explicit WordPickMaker(const WordList& words) : words_(words) {}
    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        out += pickWord(words_, context.random);
    }
    // pickWord gives the empty text for an empty list, which fits a bound of 0.
    std::size_t widestValueBytes() const override { return words_.longestLength(); }
    bool valuesArePlain(PlainTest isPlain) const override { return isPlain(words_.allBytes()); }

private:
    const WordList& words_;
};

class EmailMaker final : public ValueMaker {
public:
    EmailMaker(const WordList& names, const WordList& domains) : names_(names), domains_(domains) {}
    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        out += pickWord(names_, context.random);
        out += '@';
        out += pickWord(domains_, context.random);
    }
    std::size_t widestValueBytes() const override {
        // The 1 is the "@".
        return names_.longestLength() + 1 + domains_.longestLength();
    }
    bool valuesArePlain(PlainTest isPlain) const override {
        return isPlain("@") && isPlain(names_.allBytes()) && isPlain(domains_.allBytes());
    }

private:
    const WordList& names_;
    const WordList& domains_;
};

// uniform(1) yields 0 or 1, just as pickWord's uniform(count - 1) yields an index up to count - 1.
class RandomGenderNameMaker final : public ValueMaker {
public:
    RandomGenderNameMaker(const WordList& feminine, const WordList& masculine)
        : feminine_(feminine), masculine_(masculine) {}
    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        // The gender is drawn before the word.
        const WordList& words = context.random.uniform(1) == 0 ? feminine_ : masculine_;
        out += pickWord(words, context.random);
    }
    std::size_t widestValueBytes() const override {
        // Either list may be drawn, so the bound is the longer word of the two.
        return std::max(feminine_.longestLength(), masculine_.longestLength());
    }
    bool valuesArePlain(PlainTest isPlain) const override {
        return isPlain(feminine_.allBytes()) && isPlain(masculine_.allBytes());
    }

private:
    const WordList& feminine_;
    const WordList& masculine_;
};

// A compile-time check that every syllable is a lowercase ASCII letter, which keeps them within
// the set that valuesArePlain tests.
static_assert(std::ranges::all_of(usernameSyllables, [](std::string_view syllable) {
    return std::ranges::all_of(syllable, [](char c) { return c >= 'a' && c <= 'z'; });
}));

class UsernameMaker final : public ValueMaker {
public:
    UsernameMaker(std::int32_t maxSyllables, UsernameRegistry& registry)
        : maxSyllables_(maxSyllables), registry_(registry) {}
    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        appendUsername(out, maxSyllables_, context.random, registry_);
    }
    // The bound comes from the syllable table, not from the registry.
    std::size_t widestValueBytes() const override { return widestUsernameBytes(maxSyllables_); }
    // ASCII letters and underscores only.
    bool valuesArePlain(PlainTest isPlain) const override {
        return isPlain("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_");
    }

private:
    const std::int32_t maxSyllables_;
    // Thread-safe: the one thing the makers of several threads change together.
    UsernameRegistry& registry_;
};

} // namespace

// The makers keep references to the word lists and the registry rather than copies, so these must
// outlive every maker made from them.
ValueMakerPtr numberRangeMaker(std::int64_t from, std::int64_t to) {
    return std::make_unique<const NumberRangeMaker>(from, to);
}

ValueMakerPtr randomPriceMaker(double from, double to) {
    return std::make_unique<const RandomPriceMaker>(from, to);
}

ValueMakerPtr counterMaker(std::int32_t start, std::int32_t step) {
    return std::make_unique<const CounterMaker>(start, step);
}

ValueMakerPtr fixedTextMaker(std::string text) {
    return std::make_unique<const FixedTextMaker>(std::move(text));
}

ValueMakerPtr loremIpsumMaker(const WordList& words, std::int32_t maxWords) {
    return std::make_unique<const LoremIpsumMaker>(words, maxWords);
}

ValueMakerPtr wordPickMaker(const WordList& words) {
    return std::make_unique<const WordPickMaker>(words);
}

ValueMakerPtr emailMaker(const WordList& names, const WordList& domains) {
    return std::make_unique<const EmailMaker>(names, domains);
}

ValueMakerPtr randomGenderNameMaker(const WordList& feminine, const WordList& masculine) {
    return std::make_unique<const RandomGenderNameMaker>(feminine, masculine);
}

ValueMakerPtr usernameMaker(std::int32_t maxSyllables, UsernameRegistry& registry) {
    return std::make_unique<const UsernameMaker>(maxSyllables, registry);
}

} // namespace rowsmith
