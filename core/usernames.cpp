#include "core/usernames.h"

#include "core/random.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rowsmith {

namespace {

constexpr std::uint64_t maxUnderscores = 2;

// The checksums of the registered names, by open addressing with linear probing in a table at
// most half full: no allocation per name. A slot is taken while its stamp is the current one, so
// emptying the set takes one step.
class ChecksumSet final {
public:
    bool contains(std::int32_t checksum) const { return taken(slotFor(checksum, slots_)); }

    // Adds a checksum that is not in the set yet.
    void insert(std::int32_t checksum) {
        slots_[slotFor(checksum, slots_)] = {stamp_, checksum};
        if (++size_ * 2 > slots_.size())
            grow();
    }

    void clear() {
        size_ = 0;
        if (++stamp_ != 0)
            return;
        // After 2^32 clears the stamps start again from a table without any.
        std::fill(slots_.begin(), slots_.end(), Slot{});
        stamp_ = 1;
    }

private:
    struct Slot {
        std::uint32_t stamp = 0;
        std::int32_t checksum = 0;
    };

    bool taken(std::size_t i) const { return slots_[i].stamp == stamp_; }

    // The slot of slots (a power of two of them) that holds checksum, or else the free slot where
    // it belongs. Fibonacci hashing: the top bits of the product pick the first slot to look at.
    std::size_t slotFor(std::int32_t checksum, const std::vector<Slot>& slots) const {
        const std::uint32_t product = static_cast<std::uint32_t>(checksum) * 0x9E3779B9u;
        std::size_t i = (std::uint64_t{product} * slots.size()) >> 32;
        while (slots[i].stamp == stamp_ && slots[i].checksum != checksum)
            i = (i + 1) & (slots.size() - 1);
        return i;
    }

    void grow() {
        std::vector<Slot> larger(slots_.size() * 2);
        for (const Slot& slot : slots_) {
            if (slot.stamp == stamp_)
                larger[slotFor(slot.checksum, larger)] = slot;
        }
        slots_.swap(larger);
    }

    std::vector<Slot> slots_ = std::vector<Slot>(64);
    std::size_t size_ = 0;
    std::uint32_t stamp_ = 1;
};

// The ordered list of entries, with their checksums in a set beside it for lookups in O(1).
struct Registry {
    std::vector<RegistryEntry> entries;
    ChecksumSet checksums;

    void clear() {
        entries.clear();
        checksums.clear();
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Names are made of ASCII letters and underscores only.
char capital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The sum of b * b * 255 over the bytes of text, wrapping around.
constexpr std::uint32_t checksumOf(std::string_view text) {
    std::uint32_t sum = 0;
    for (const char c : text) {
        const auto b = static_cast<std::uint32_t>(static_cast<unsigned char>(c));
        sum += b * b * 255;
    }
    return sum;
}

// A syllable's letters padded to a fixed width, so that writing one is a single copy of that
// width of which only its length counts, and the syllable's checksum, so that a candidate's
// checksum adds up as it is made.
struct Spelling {
    std::array<char, 4> letters{};
    std::size_t length = 0;
    std::uint32_t checksum = 0;
};

constexpr auto spellings = [] {
    std::array<Spelling, usernameSyllables.size()> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string_view syllable = usernameSyllables[i];
        std::copy(syllable.begin(), syllable.end(), table[i].letters.begin());
        table[i].length = syllable.size();
        table[i].checksum = checksumOf(syllable);
    }
    return table;
}();

static_assert(std::ranges::all_of(usernameSyllables, [](std::string_view syllable) {
    return syllable.size() <= Spelling{}.letters.size();
}));

// A name with its checksum.
struct Candidate {
    std::string name;
    std::uint32_t checksum = 0;
};

// Draws syllables syllables, each followed by an underscore while the budget lasts and the draw
// says so, and writes them from out on; returns where the name ends. Writes at most syllables
// letter widths and underscores bytes.
char* spell(char* out, std::uint64_t syllables, std::uint64_t& underscores, std::uint32_t& checksum,
            RandomSource& random) {
    for (std::uint64_t i = 0; i < syllables; ++i) {
        const Spelling& syllable = spellings[random.uniform(spellings.size() - 1)];
        std::copy(syllable.letters.begin(), syllable.letters.end(), out);
        out += syllable.length;
        checksum += syllable.checksum;
        if (underscores > 0 && random.uniform(1) == 1) {
            *out++ = '_';
            checksum += checksumOf("_");
            --underscores;
        }
    }
    return out;
}

// Room on the stack for the candidates of up to seven syllables, and a few more.
constexpr std::size_t stackRoom = 40;

Candidate candidate(std::int32_t maxSyllables, std::uint64_t& underscores, RandomSource& random) {
    const auto extra = static_cast<std::uint64_t>(std::max(maxSyllables - 2, 0));
    const auto syllables = 2 + random.uniform(extra);
    const std::uint64_t room = syllables * Spelling{}.letters.size() + underscores;
    Candidate made;
    if (room <= stackRoom) {
        // Written on the stack, so the name is made once, at its final size.
        std::array<char, stackRoom> letters;
        char* end = spell(letters.data(), syllables, underscores, made.checksum, random);
        made.name.assign(letters.data(), end);
    } else {
        made.name.resize(room);
        char* end = spell(made.name.data(), syllables, underscores, made.checksum, random);
        made.name.resize(static_cast<std::size_t>(end - made.name.data()));
    }
    return made;
}

// checkAndRegister for a name whose checksum is known.
int checkAndRegister(std::string_view name, std::int32_t checksum) {
    Registry& r = registry();
    if (r.checksums.contains(checksum)) {
        r.clear();
        return 1;
    }
    r.entries.push_back({std::string(name), checksum});
    r.checksums.insert(checksum);
    return 0;
}

int checkAndRegister(const Candidate& made) {
    return checkAndRegister(made.name, static_cast<std::int32_t>(made.checksum));
}

} // namespace

std::int32_t usernameChecksum(std::string_view name) {
    return static_cast<std::int32_t>(checksumOf(name));
}

int checkAndRegister(std::string_view name) {
    return checkAndRegister(name, usernameChecksum(name));
}

std::string makeUsername(std::int32_t maxSyllables, RandomSource& random) {
    // The underscore budget is drawn once per name: a rejected candidate does not restore it.
    std::uint64_t underscores = random.uniform(maxUnderscores);
    Candidate made = candidate(maxSyllables, underscores, random);
    while (checkAndRegister(made) == 1)
        made = candidate(maxSyllables, underscores, random);
    std::string& name = made.name;
    if (!name.empty())
        name[0] = capital(name[0]);
    return std::move(name);
}

const std::vector<RegistryEntry>& usernameRegistry() {
    return registry().entries;
}

void clearUsernameRegistry() {
    registry().clear();
}

} // namespace rowsmith
