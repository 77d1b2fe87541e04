#include "core/usernames.h"

#include "core/random.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace rowsmith {

namespace {

constexpr std::uint64_t maxUnderscores = 2;

// Filter bits per name, and how many of a name's word's 64 bits it sets: a full layer then answers
// "seen" for about 1.7 % of new names.
constexpr std::uint64_t bitsPerName = 10;
constexpr int bitsSetPerName = 5;
// How many names a thread registers between two looks at whether the newest layer is full.
constexpr std::uint32_t namesBetweenLooks = 64;

// A bijective 64-bit mixer (the finaliser of splitmix64).
constexpr std::uint64_t mixed(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9u;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

struct FreeWords {
    void operator()(std::uint64_t* words) const { std::free(words); }
};

} // namespace

std::uint64_t UsernameHash::value() const {
    return mixed(sum_);
}

std::uint64_t usernameHash(std::string_view name) {
    UsernameHash hash;
    for (const char c : name)
        hash.addByte(c);
    return hash.value();
}

// One layer of the filter: a name's hash picks one word and a few bits in it.
struct UsernameRegistry::Layer {
    Layer(std::uint64_t capacity, std::uint64_t salt)
        : capacity(capacity), wordCount(std::max<std::uint64_t>(1, capacity * bitsPerName / 64)),
          salt(salt),
          // Zeroed by calloc: a large block comes straight from the system, its pages untouched
          // until a name lands in them.
          words(static_cast<std::uint64_t*>(std::calloc(wordCount, sizeof(std::uint64_t)))) {
        if (!words)
            throw std::bad_alloc();
    }

    struct Slot {
        std::uint64_t* word;
        std::uint64_t mask;
    };

    Slot slotOf(std::uint64_t hash) const {
        const std::uint64_t own = mixed(hash + salt);
        // The high bits pick the word, the low ones the bits in it.
        const auto index =
            static_cast<std::size_t>((static_cast<unsigned __int128>(own) * wordCount) >> 64);
        std::uint64_t mask = 0;
        for (int i = 0; i < bitsSetPerName; ++i)
            mask |= std::uint64_t{1} << ((own >> (6 * i)) & 63);
        return {words.get() + index, mask};
    }

    bool contains(std::uint64_t hash) const {
        const Slot slot = slotOf(hash);
        return (std::atomic_ref(*slot.word).load() & slot.mask) == slot.mask;
    }

    // Sets the name's bits; true when one of them was not set before. Bits are never cleared, so
    // a name whose bits are all set already is seen without writing (repeats are common).
    bool set(std::uint64_t hash) const {
        const Slot slot = slotOf(hash);
        const std::atomic_ref word(*slot.word);
        if ((word.load(std::memory_order_relaxed) & slot.mask) == slot.mask)
            return false;
        return (word.fetch_or(slot.mask) & slot.mask) != slot.mask;
    }

    const std::uint64_t capacity;
    // The names registered before this layer was made.
    std::uint64_t namesBefore = 0;
    const std::size_t wordCount;
    const std::uint64_t salt;
    const std::unique_ptr<std::uint64_t, FreeWords> words;
};

UsernameRegistry::UsernameRegistry(std::uint64_t firstLayerNames)
    : firstLayerNames_(firstLayerNames) {
    clear();
}

UsernameRegistry::~UsernameRegistry() {
    for (auto& layer : layers_)
        delete layer.load();
}

void UsernameRegistry::clear() {
    for (auto& layer : layers_)
        delete layer.exchange(nullptr);
    layers_[0].store(new Layer(firstLayerNames_, mixed(1)));
    layerCount_.store(1);
    for (Count& count : counts_)
        count.names.store(0);
}

// Every access below is sequentially consistent. A thread that sets a name's bits in one layer and
// then reads another layer, against a thread that does the same the other way round, cannot both
// miss the other's bits: so two threads never both take one name for new.
bool UsernameRegistry::checkAndRegister(std::string_view name) {
    return checkAndRegisterHash(usernameHash(name));
}

bool UsernameRegistry::checkAndRegisterHash(std::uint64_t hash) {
    const std::size_t newest = layerCount_.load() - 1;
    for (std::size_t i = 0; i < newest; ++i) {
        if (layer(i)->contains(hash))
            return false;
    }
    Layer& home = *layer(newest);
    if (!home.set(hash) || foundInLayersOtherThan(newest, hash))
        return false;
    countNewName(newest);
    return true;
}

bool UsernameRegistry::mayContain(std::string_view name) const {
    return foundInLayersOtherThan(maxLayers, usernameHash(name));
}

bool UsernameRegistry::foundInLayersOtherThan(std::size_t skipped, std::uint64_t hash) const {
    const std::size_t count = layerCount_.load();
    for (std::size_t i = 0; i < count; ++i) {
        if (i != skipped && layer(i)->contains(hash))
            return true;
    }
    return false;
}

// Counts the name in the thread's own line. Every few dozen names a thread adds up the lines and,
// once the newest layer holds its capacity, adds the next one; the others go on registering in the
// full layer, a little beyond its capacity, until the next layer is there.
void UsernameRegistry::countNewName(std::size_t newest) {
    static std::atomic<std::size_t> threadsSeen{0};
    thread_local const std::size_t line = threadsSeen.fetch_add(1) % countLines;
    thread_local std::uint32_t sinceLook = 0;
    counts_[line].names.fetch_add(1, std::memory_order_relaxed);
    if (++sinceLook < namesBetweenLooks)
        return;
    sinceLook = 0;
    const Layer& home = *layer(newest);
    if (size() - home.namesBefore < home.capacity)
        return;
    const std::lock_guard lock(growing_);
    if (layerCount_.load() == newest + 1)
        addLayerAfter(newest);
}

void UsernameRegistry::addLayerAfter(std::size_t index) {
    if (index + 1 == maxLayers)
        return;
    const std::uint64_t capacity = layer(index)->capacity;
    auto next = std::make_unique<Layer>(capacity + capacity / 2, mixed(index + 2));
    next->namesBefore = size();
    layers_[index + 1].store(next.release(), std::memory_order_release);
    layerCount_.store(index + 2);
}

std::uint64_t UsernameRegistry::size() const {
    std::uint64_t names = 0;
    for (const Count& count : counts_)
        names += count.names.load(std::memory_order_relaxed);
    return names;
}

std::size_t UsernameRegistry::bytes() const {
    std::size_t total = 0;
    for (std::size_t i = 0; i < layerCount_.load(); ++i)
        total += layer(i)->wordCount * sizeof(std::uint64_t);
    return total;
}

namespace {

// Names are made of ASCII letters and underscores only.
char capital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A syllable's letters padded to a fixed width, so that writing one is a single copy of that
// width of which only its length counts, and what its letters add to a name's hash.
struct Spelling {
    std::array<char, 4> letters{};
    std::size_t length = 0;
    std::uint64_t hashPower = 1;
    std::uint64_t hashValue = 0;
};

constexpr auto spellings = [] {
    std::array<Spelling, usernameSyllables.size()> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string_view syllable = usernameSyllables[i];
        std::copy(syllable.begin(), syllable.end(), table[i].letters.begin());
        table[i].length = syllable.size();
        for (const char c : syllable) {
            table[i].hashPower *= UsernameHash::factor;
            table[i].hashValue =
                table[i].hashValue * UsernameHash::factor + static_cast<unsigned char>(c) + 1;
        }
    }
    return table;
}();

static_assert(std::ranges::all_of(usernameSyllables, [](std::string_view syllable) {
    return syllable.size() <= Spelling{}.letters.size();
}));

// A candidate as it was written: its bytes, its hash and whether it holds a letter.
struct Candidate {
    const char* begin;
    const char* end;
    std::uint64_t hash;
    bool hasLetter;
};

// Draws syllables syllables, each followed by an underscore while the budget lasts and the draw
// says so, and writes them from out on. Writes at most syllables letter widths and underscores
// bytes.
Candidate spell(char* out, std::uint64_t syllables, std::uint64_t& underscores,
                RandomSource& random) {
    Candidate made{out, out, 0, false};
    UsernameHash hash;
    for (std::uint64_t i = 0; i < syllables; ++i) {
        const Spelling& syllable = spellings[random.uniform(spellings.size() - 1)];
        std::copy(syllable.letters.begin(), syllable.letters.end(), out);
        out += syllable.length;
        hash.addBytes(syllable.hashPower, syllable.hashValue);
        made.hasLetter |= syllable.length > 0;
        if (underscores > 0 && random.uniform(1) == 1) {
            *out++ = '_';
            hash.addByte('_');
            --underscores;
        }
    }
    made.end = out;
    made.hash = hash.value();
    return made;
}

// Room on the stack for the candidates of up to seven syllables, and a few more.
constexpr std::size_t stackRoom = 40;

// Room for candidates: on the stack, or for longer ones than it holds, on the heap.
class CandidateRoom final {
public:
    char* forUpTo(std::uint64_t bytes) {
        if (bytes <= stack_.size())
            return stack_.data();
        heap_.resize(bytes);
        return heap_.data();
    }

private:
    std::array<char, stackRoom> stack_;
    std::string heap_;
};

Candidate candidate(std::int32_t maxSyllables, std::uint64_t& underscores, RandomSource& random,
                    CandidateRoom& room) {
    const auto extra = static_cast<std::uint64_t>(std::max(maxSyllables - 2, 0));
    const auto syllables = 2 + random.uniform(extra);
    char* out = room.forUpTo(syllables * Spelling{}.letters.size() + underscores);
    return spell(out, syllables, underscores, random);
}

} // namespace

// Never destroyed: worker threads may still register names while the program ends.
UsernameRegistry& usernameRegistry() {
    static auto* instance = new UsernameRegistry;
    return *instance;
}

void appendUsername(std::string& out, std::int32_t maxSyllables, RandomSource& random,
                    UsernameRegistry& registry) {
    // The underscore budget is drawn once per name: a rejected candidate does not restore it.
    std::uint64_t underscores = random.uniform(maxUnderscores);
    CandidateRoom room;
    for (int rejected = 0; rejected < maxRejectedCandidates; ++rejected) {
        const Candidate made = candidate(maxSyllables, underscores, random, room);
        // A candidate without a letter is empty or underscores only: rejected like a repeat.
        if (made.hasLetter && registry.checkAndRegisterHash(made.hash)) {
            const std::size_t first = out.size();
            out.append(made.begin, static_cast<std::size_t>(made.end - made.begin));
            out[first] = capital(out[first]);
            return;
        }
    }
    throw UsernamesExhausted();
}

std::string makeUsername(std::int32_t maxSyllables, RandomSource& random,
                         UsernameRegistry& registry) {
    std::string name;
    appendUsername(name, maxSyllables, random, registry);
    return name;
}

void clearUsernameRegistry() {
    usernameRegistry().clear();
}

} // namespace rowsmith
