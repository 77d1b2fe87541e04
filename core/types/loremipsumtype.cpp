// "Lorem ipsum": exactly as many words from the "randomWords" list as "Maximum of words:" holds,
// separated by single spaces.

#include "core/types/loremipsumtype.h"

#include "core/datatype.h"
#include "core/exportprogress.h"
#include "core/memorybudget.h"
#include "core/numbers.h"
#include "core/wordlists.h"

#include <algorithm>
#include <array>

namespace rowsmith {

namespace {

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
        if (maxWords_ <= 0)
            return;
        const std::uint64_t most = widestValueBytes();
        if (most >= memoryCheckFrom)
            requireMemoryFor(most);
        for (std::int32_t left = maxWords_; left > 0; left -= wordsBetweenStopChecks) {
            if (context.stop.load(std::memory_order_relaxed))
                throw ExportCancelled();
            appendWords(out, std::min(left, wordsBetweenStopChecks), context.random);
        }
        out.pop_back();
    }
    std::size_t widestValueBytes() const override {
        return static_cast<std::size_t>(std::max(maxWords_, 0)) * (words_.longestLength() + 1);
    }
    bool valuesArePlain(PlainTest isPlain) const override {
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

} // namespace

ValueMakerPtr loremIpsumMaker(const WordList& words, std::int32_t maxWords) {
    return std::make_unique<const LoremIpsumMaker>(words, maxWords);
}

namespace datatype {

namespace {

constexpr std::array maxWordsFields{
    AttributeField{
        "Maximum of words:", {0, 5, 120, 20}, {120, 0, 40, 25}, Qt::AlignRight, parseInteger32},
};

constexpr std::array<const WordListFile*, 1> loremLists{&wordlist::randomWords};

ValueMakerPtr makeLoremIpsum(FieldTexts texts, WordLists lists) {
    return loremIpsumMaker(*lists[0], maxWordsFields[0].read<std::int32_t>(texts[0]));
}

} // namespace

extern constinit const DataType loremIpsum{"Lorem ipsum", maxWordsFields, loremLists,
                                           makeLoremIpsum};

} // namespace datatype

} // namespace rowsmith
