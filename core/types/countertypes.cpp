// "Free definable" repeats the text typed into "Content:"; "Incremental" and "Decremental" count
// by one per row from the number typed into "Start from:", from it again in every export. The two
// counters show the same field and differ in their step.

#include "core/types/countertypes.h"

#include "core/datatype.h"
#include "core/numbers.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace rowsmith {

namespace {

// The width of the widest of count values (at least one) that a counter gives from first on.
std::size_t widestCounterWidth(std::int32_t first, std::int32_t step, std::int64_t count) {
    const std::int64_t last = std::int64_t{first} + std::int64_t{step} * (count - 1);
    // Past either end the count wraps around and passes the smallest value, the widest of all.
    if (last > std::numeric_limits<std::int32_t>::max() ||
        last < std::numeric_limits<std::int32_t>::min())
        return formatInteger(std::numeric_limits<std::int32_t>::min()).size();
    return std::max(formatInteger(first).size(), formatInteger(last).size());
}

class CounterMaker final : public ValueMaker {
public:
    CounterMaker(std::int32_t start, std::int32_t step) : start_(start), step_(step) {}
    void append(std::string& out, std::int64_t row, const MakeContext&) const override {
        // Only the low 32 bits of the row count in 32-bit arithmetic; unsigned, it wraps.
        const auto offset = static_cast<std::uint32_t>(row) * static_cast<std::uint32_t>(step_);
        appendInteger(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(start_) + offset));
    }
    std::size_t widestWidth(std::int64_t rows) const override {
        return widestCounterWidth(start_, step_, rows);
    }
    std::size_t widestValueBytes() const override {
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
    bool valuesArePlain(PlainTest isPlain) const override { return isPlain(text_); }

private:
    const std::string text_;
};

} // namespace

ValueMakerPtr counterMaker(std::int32_t start, std::int32_t step) {
    return std::make_unique<const CounterMaker>(start, step);
}

ValueMakerPtr fixedTextMaker(std::string text) {
    return std::make_unique<const FixedTextMaker>(std::move(text));
}

namespace datatype {

namespace {

constexpr std::array contentFields{
    AttributeField{"Content:", {0, 5, 120, 20}, {120, 0, 200, 25}, Qt::AlignLeft, fieldText},
};

constexpr std::array startFields{
    AttributeField{
        "Start from:", {0, 5, 120, 20}, {120, 0, 50, 25}, Qt::AlignLeft, parseInteger32, true},
};

ValueMakerPtr makeFreeDefinable(FieldTexts texts, WordLists) {
    return fixedTextMaker(contentFields[0].read<std::string>(texts[0]));
}

template <std::int32_t step> ValueMakerPtr makeCounter(FieldTexts texts, WordLists) {
    return counterMaker(startFields[0].read<std::int32_t>(texts[0]), step);
}

} // namespace

extern constinit const DataType freeDefinable{
    "Free definable", contentFields, {}, makeFreeDefinable};
extern constinit const DataType incremental{"Incremental", startFields, {}, makeCounter<1>};
extern constinit const DataType decremental{"Decremental", startFields, {}, makeCounter<-1>};

} // namespace datatype

} // namespace rowsmith
