#pragma once

// Unique usernames: pronounceable names strung together from a fixed table of syllables, with
// at most two underscores and a capital first letter. One registry for the whole program remembers
// every name handed out, so no name is handed out twice in a run; a candidate that was handed out
// before, or that has no letter, is replaced by a new candidate.

#include "core/valuemaker.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rowsmith {

class RandomSource;

// Slot 0 is empty: drawing it adds no letters but still counts as one of the syllables.
inline constexpr std::array<std::string_view, 29> usernameSyllables{
    "",   "tom", "bo",  "go", "mi",  "hon", "tim", "bi",  "gi", "mo",
    "er", "lu",  "bam", "em", "sam", "des", "ju",  "ja",  "jo", "je",
    "ji", "ra",  "ro",  "ri", "re",  "ran", "rum", "bie", "bou"};

// How many candidates in a row may be rejected before makeUsername gives up.
inline constexpr int maxRejectedCandidates = 1000;

// Thrown by makeUsername when maxRejectedCandidates candidates in a row were rejected: the names
// that the draws can make are (nearly) used up.
struct UsernamesExhausted {};

// A 64-bit hash of a name's exact bytes, built up a byte or a syllable at a time, so that a name
// is hashed while it is made.
class UsernameHash {
public:
    static constexpr std::uint64_t factor = 0x9E3779B97F4A7C15u;

    constexpr void addByte(char byte) {
        sum_ = sum_ * factor + static_cast<unsigned char>(byte) + 1;
    }
    // Adds what addByte over bytes of that many bytes would add: sum_ * power + value.
    constexpr void addBytes(std::uint64_t power, std::uint64_t value) {
        sum_ = sum_ * power + value;
    }
    std::uint64_t value() const;

private:
    std::uint64_t sum_ = 0;
};

std::uint64_t usernameHash(std::string_view name);

// The set of names handed out, in flat memory: a filter that may answer "seen" for a name that is
// new (about one lookup in fifty or less per layer), but never "new" for a name registered before.
// It grows in layers, each half as large again as the one before (or as large as an export
// reserved), so that the layers hold at most half as many names again as are registered; a name is
// registered in the newest. The first layer is made at the first registration or reservation.
//
// Each name sets a few bits of one 64-bit word per layer, so registering is one atomic OR. Any
// number of threads may register at once: after its OR, a thread looks for the name in every other
// layer again, so of two threads that register one name at once (in one layer or in two) at most
// one is told that it is new.
//
// Whether a new name looks seen depends on the names registered and on the layers, so an export
// that must give the same names for any number of threads registers them in an order of its own
// (checkAndRegisterInOrder, one thread at a time): the layers then grow at counts of names that
// that order alone decides, not at a look that whichever thread registers takes now and then.
class UsernameRegistry final {
public:
    // The first layer's names; each further layer holds half as many again as the one before.
    static constexpr std::uint64_t defaultFirstLayerNames = std::uint64_t{1} << 20;
    // The most names one reservation makes room for at once (80 MiB of filter); more names than
    // that grow the layers as they come.
    static constexpr std::uint64_t maxReservedNames = std::uint64_t{1} << 26;

    explicit UsernameRegistry(std::uint64_t firstLayerNames = defaultFirstLayerNames);
    ~UsernameRegistry();
    UsernameRegistry(const UsernameRegistry&) = delete;
    UsernameRegistry& operator=(const UsernameRegistry&) = delete;

    // True when the name is new, and registers it; false when it was registered before (or,
    // rarely, when it only looks so). Throws std::bad_alloc when a new layer cannot be made.
    bool checkAndRegister(std::string_view name);
    // The same for the name whose usernameHash is hash.
    bool checkAndRegisterHash(std::uint64_t hash);
    // The same for names registered in one order, one thread at a time, each after the one before
    // (an export's settled names): a new layer comes only at a count of such names, never at a
    // thread's look.
    bool checkAndRegisterInOrder(std::uint64_t hash);
    // Makes sure that the newest layer has room for names more names (up to maxReservedNames),
    // adding a layer at once when not, so that an export's lookups need look in as few layers as
    // possible; nothing for 0 names. Throws std::bad_alloc when the layer cannot be made.
    void reserve(std::uint64_t names);
    // Brings the words that a lookup of hash reads into the cache, ahead of the lookup.
    void prefetch(std::uint64_t hash) const;
    // False when the name was certainly never registered.
    bool mayContain(std::string_view name) const;

    // Names registered so far.
    std::uint64_t size() const;
    // Bytes that the layers take.
    std::size_t bytes() const;
    // Forgets every name. Not safe while another thread uses the registry.
    void clear();

private:
    struct Layer;
    static constexpr std::size_t maxLayers = 40;

    Layer* layer(std::size_t index) const { return layers_[index].load(std::memory_order_acquire); }
    std::size_t newestLayer();
    bool checkAndRegisterIn(std::size_t newest, std::uint64_t hash);
    bool foundInLayersOtherThan(std::size_t skipped, std::uint64_t hash) const;
    void countNewName(std::size_t newest);
    void growIfFull(std::size_t newest);
    void addLayer(std::uint64_t capacity);

    // The names registered, counted by each thread in a line of its own: a counter that every name
    // of every thread wrote would move between the cores all the time.
    struct alignas(64) Count {
        std::atomic<std::uint64_t> names{0};
    };
    static constexpr std::size_t countLines = 16;

    const std::uint64_t firstLayerNames_;
    std::array<std::atomic<Layer*>, maxLayers> layers_{};
    std::atomic<std::size_t> layerCount_{0};
    std::array<Count, countLines> counts_{};
    // Names registered in order (checkAndRegisterInOrder), one thread at a time, counted apart from
    // the others; at every namesBetweenLooks-th the newest layer is looked at.
    std::atomic<std::uint64_t> inOrder_{0};
    std::mutex growing_;
};

// The registry of the whole program, shared by every "Username (Unique)" column.
UsernameRegistry& usernameRegistry();
// Appends a name of 2 to maxSyllables syllable draws, with a letter, that has just been registered;
// throws UsernamesExhausted, with nothing appended, when maxRejectedCandidates candidates in a row
// were rejected. Rejected candidates never reach out.
void appendUsername(std::string& out, std::int32_t maxSyllables, RandomSource& random,
                    UsernameRegistry& registry);
// The names of one username column of an export, the same for any number of threads (see
// SettledValues). Every candidate draws from a stream of its own, derived from the export's seed,
// the column, the row and the candidate's number, so that it never depends on what other values
// or columns drew; a name's underscore budget is drawn once, from its first candidate's stream, and
// passed on to its later candidates as appendUsername passes it on. A block's first candidates are
// drawn by its worker before its turn. In its turn, the candidates are checked and registered in
// rounds: the first candidate of every row in row order, then, for the rows whose candidate was
// rejected, the next candidate, in row order again, and so on; each round prefetches the
// registry's words a few candidates ahead of the one it checks, so that a lookup costs about one
// cache miss that is already on its way.
class SettledUsernames final : public SettledValues {
public:
    SettledUsernames(std::int32_t maxSyllables, UsernameRegistry& registry, std::uint64_t seed,
                     std::uint64_t column);
    void prepare(std::int64_t first, std::int64_t end) override;
    // Throws UsernamesExhausted once maxRejectedCandidates candidates of one row were rejected.
    void settle(const std::atomic<bool>& stop) override;
    void append(std::string& out, std::int64_t row) const override;

private:
    struct Value {
        std::uint64_t hash;
        std::uint32_t length;
        std::uint8_t underscores;
        bool hasLetter;
    };
    void draw(std::size_t index, std::uint64_t candidate);
    void check(const std::vector<std::uint32_t>& indexes, std::vector<std::uint32_t>& rejected);
    char* bytesOf(std::size_t index) { return bytes_.data() + index * stride_; }

    const std::int32_t maxSyllables_;
    UsernameRegistry& registry_;
    const std::uint64_t columnSeed_;
    const std::size_t stride_;
    std::int64_t first_ = 0;
    std::vector<Value> values_;
    std::string bytes_;
    std::vector<std::uint32_t> round_;
    std::vector<std::uint32_t> rejected_;
};

// The name appendUsername appends.
std::string makeUsername(std::int32_t maxSyllables, RandomSource& random,
                         UsernameRegistry& registry = usernameRegistry());

// For tests: forget every name, as at program start.
void clearUsernameRegistry();

} // namespace rowsmith
