#include "core/usernames.h"

#include "core/random.h"

#include <algorithm>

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

std::string candidate(std::int32_t maxSyllables, std::uint64_t& underscores, RandomSource& random) {
    const auto extra = static_cast<std::uint64_t>(std::max(maxSyllables - 2, 0));
    const auto syllables = 2 + random.uniform(extra);
    std::string name;
    for (std::uint64_t i = 0; i < syllables; ++i) {
        name += usernameSyllables[random.uniform(usernameSyllables.size() - 1)];
        if (underscores > 0 && random.uniform(1) == 1) {
            name += '_';
            --underscores;
        }
    }
    return name;
}

} // namespace

std::int32_t usernameChecksum(std::string_view name) {
    std::uint32_t sum = 0;
    for (const char c : name) {
        const auto b = static_cast<std::uint32_t>(static_cast<unsigned char>(c));
        sum += b * b * 255;
    }
    return static_cast<std::int32_t>(sum);
}

int checkAndRegister(std::string_view name) {
    Registry& r = registry();
    const std::int32_t checksum = usernameChecksum(name);
    if (r.checksums.contains(checksum)) {
        r.clear();
        return 1;
    }
    r.entries.push_back({std::string(name), checksum});
    r.checksums.insert(checksum);
    return 0;
}

std::string makeUsername(std::int32_t maxSyllables, RandomSource& random) {
    // The underscore budget is drawn once per name: a rejected candidate does not restore it.
    std::uint64_t underscores = random.uniform(maxUnderscores);
    std::string name = candidate(maxSyllables, underscores, random);
    while (checkAndRegister(name) == 1)
        name = candidate(maxSyllables, underscores, random);
    if (!name.empty())
        name[0] = capital(name[0]);
    return name;
}

const std::vector<RegistryEntry>& usernameRegistry() {
    return registry().entries;
}

void clearUsernameRegistry() {
    registry().clear();
}

} // namespace rowsmith
