#pragma once

// Unique usernames: pronounceable names strung together from a fixed table of syllables, with
// at most two underscores and a capital first letter. One registry for the whole program remembers
// every name handed out, so no name is handed out twice in a run; a candidate that was handed out
// before, or that has no letter, is replaced by a new candidate.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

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
// It grows in layers, each half as large again as the one before, so that the layers hold at most
// half as many names again as are registered; a name is registered in the newest.
//
// Each name sets a few bits of one 64-bit word per layer, so registering is one atomic OR. Any
// number of threads may register at once: after its OR, a thread looks for the name in every other
// layer again, so of two threads that register one name at once (in one layer or in two) at most
// one is told that it is new.
class UsernameRegistry final {
public:
    // The first layer's names; each further layer holds half as many again as the one before.
    static constexpr std::uint64_t defaultFirstLayerNames = std::uint64_t{1} << 20;

    explicit UsernameRegistry(std::uint64_t firstLayerNames = defaultFirstLayerNames);
    ~UsernameRegistry();
    UsernameRegistry(const UsernameRegistry&) = delete;
    UsernameRegistry& operator=(const UsernameRegistry&) = delete;

    // True when the name is new, and registers it; false when it was registered before (or,
    // rarely, when it only looks so). Throws std::bad_alloc when a new layer cannot be made.
    bool checkAndRegister(std::string_view name);
    // The same for the name whose usernameHash is hash.
    bool checkAndRegisterHash(std::uint64_t hash);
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
    bool foundInLayersOtherThan(std::size_t skipped, std::uint64_t hash) const;
    void countNewName(std::size_t newest);
    void addLayerAfter(std::size_t index);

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
    std::mutex growing_;
};

// The registry of the whole program, shared by every "Username (Unique)" column.
UsernameRegistry& usernameRegistry();
// Appends a name of 2 to maxSyllables syllable draws, with a letter, that has just been registered;
// throws UsernamesExhausted, with nothing appended, when maxRejectedCandidates candidates in a row
// were rejected. Rejected candidates never reach out.
void appendUsername(std::string& out, std::int32_t maxSyllables, RandomSource& random,
                    UsernameRegistry& registry);
// The name appendUsername appends.
std::string makeUsername(std::int32_t maxSyllables, RandomSource& random,
                         UsernameRegistry& registry = usernameRegistry());

// For tests: forget every name, as at program start.
void clearUsernameRegistry();

} // namespace rowsmith
