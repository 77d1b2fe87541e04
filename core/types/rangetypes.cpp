// "Number range" and "Random price": a random value between the bounds typed into "From:" and
// "To:". Both show the same fields and differ in how they read them and draw and write a value.

#include "core/types/rangetypes.h"

#include "core/datatype.h"
#include "core/numbers.h"
#include "core/rangedraw.h"

#include <algorithm>
#include <array>

namespace rowsmith {

namespace {

class NumberRangeMaker final : public ValueMaker {
public:
    NumberRangeMaker(std::int64_t from, std::int64_t to) : from_(from), to_(to) {}
    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        appendInteger(out, drawNumberInRange(from_, to_, context.random));
    }
    std::size_t widestValueBytes() const override {
        return std::max(formatInteger(from_).size(), formatInteger(to_).size());
    }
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

} // namespace

ValueMakerPtr numberRangeMaker(std::int64_t from, std::int64_t to) {
    return std::make_unique<const NumberRangeMaker>(from, to);
}

ValueMakerPtr randomPriceMaker(double from, double to) {
    return std::make_unique<const RandomPriceMaker>(from, to);
}

namespace datatype {

namespace {

constexpr Placement fromLabelAt{0, 5, 40, 20};
constexpr Placement fromFieldAt{40, 0, 40, 25};
constexpr Placement toLabelAt{80, 5, 40, 20};
constexpr Placement toFieldAt{120, 0, 40, 25};

// The bounds read by parse, From first.
template <auto parse>
constexpr std::array boundFields{
    AttributeField{"From:", fromLabelAt, fromFieldAt, Qt::AlignRight, parse},
    AttributeField{"To:", toLabelAt, toFieldAt, Qt::AlignRight, parse},
};

ValueMakerPtr makeNumberRange(FieldTexts texts, WordLists) {
    const auto& [from, to] = boundFields<parseInteger>;
    return numberRangeMaker(from.read<std::int64_t>(texts[0]), to.read<std::int64_t>(texts[1]));
}

ValueMakerPtr makeRandomPrice(FieldTexts texts, WordLists) {
    const auto& [from, to] = boundFields<parseDecimal>;
    return randomPriceMaker(from.read<double>(texts[0]), to.read<double>(texts[1]));
}

} // namespace

extern constinit const DataType numberRange{
    "Number range", boundFields<parseInteger>, {}, makeNumberRange};
extern constinit const DataType randomPrice{
    "Random price", boundFields<parseDecimal>, {}, makeRandomPrice};

} // namespace datatype

} // namespace rowsmith
