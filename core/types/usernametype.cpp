// "Username (Unique)": a new registered username per value (core/usernames.h), of at most seven
// syllables. No attribute fields and no word lists. Outside an export (the window's "getContent")
// a value draws from the caller's source; in an export, the row engine settles the values one
// block at a time, in block order (core/usernames.h, SettledUsernames).

#include "core/types/usernametype.h"

#include "core/datatype.h"
#include "core/usernames.h"

#include <algorithm>

namespace rowsmith {

namespace {

// The most words of a username (two at least) times the longest syllable, and its underscores.
std::size_t widestUsernameBytes(std::int32_t maxSyllables) {
    constexpr std::size_t maxUnderscores = 2;
    const std::size_t longest =
        std::ranges::max(usernameSyllables, {}, &std::string_view::size).size();
    return static_cast<std::size_t>(std::max(maxSyllables, 2)) * longest + maxUnderscores;
}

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
    std::size_t widestValueBytes() const override { return widestUsernameBytes(maxSyllables_); }
    // ASCII letters and underscores only.
    bool valuesArePlain(PlainTest isPlain) const override {
        return isPlain("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_");
    }
    // In an export, every name depends on the names before it: the export settles them in block
    // order, each from streams of its own row, with room for all of the export's names in the
    // registry's newest layer.
    std::unique_ptr<SettledValues> settledValues(const SettledExport& shape) const override {
        registry_.reserve(shape.values);
        return std::make_unique<SettledUsernames>(maxSyllables_, registry_, shape.seed,
                                                  shape.column);
    }

private:
    const std::int32_t maxSyllables_;
    // Thread-safe: the one thing the makers of several threads change together.
    UsernameRegistry& registry_;
};

} // namespace

ValueMakerPtr usernameMaker(std::int32_t maxSyllables, UsernameRegistry& registry) {
    return std::make_unique<const UsernameMaker>(maxSyllables, registry);
}

namespace datatype {

namespace {

constexpr std::int32_t maxSyllables = 7;

ValueMakerPtr makeUsername(FieldTexts, WordLists) {
    return usernameMaker(maxSyllables, usernameRegistry());
}

} // namespace

extern constinit const DataType username{"Username (Unique)", {}, {}, makeUsername};

} // namespace datatype

} // namespace rowsmith
