#include "core/usernames.h"

#include "core/exportprogress.h"
#include "core/random.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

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

// Lookups land anywhere in a layer: in huge pages, where the system has them, they miss the
// address cache far less often. Only the whole huge pages inside the block are advised.
void adviseHugePages(void* block, std::size_t bytes) {
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    if (bytes < 2 * hugePage)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(hugePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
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
        adviseHugePages(words.get(), wordCount * sizeof(std::uint64_t));
    }

    struct Slot {
        std::uint64_t* word;
        std::uint64_t mask;
    };

    std::uint64_t* wordOf(std::uint64_t hash) const {
        const std::uint64_t own = mixed(hash + salt);
        return words.get() +
               static_cast<std::size_t>((static_cast<unsigned __int128>(own) * wordCount) >> 64);
    }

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
    : firstLayerNames_(firstLayerNames) {}

UsernameRegistry::~UsernameRegistry() {
    for (auto& layer : layers_)
        delete layer.load();
}

void UsernameRegistry::clear() {
    for (auto& layer : layers_)
        delete layer.exchange(nullptr);
    layerCount_.store(0);
    for (Count& count : counts_)
        count.names.store(0);
    inOrder_.store(0);
}

// The index of the newest layer, made first when there is none.
std::size_t UsernameRegistry::newestLayer() {
    const std::size_t count = layerCount_.load();
    if (count > 0) [[likely]]
        return count - 1;
    const std::lock_guard lock(growing_);
    if (layerCount_.load() == 0)
        addLayer(firstLayerNames_);
    return layerCount_.load() - 1;
}

// Every access below is sequentially consistent. A thread that sets a name's bits in one layer and
// then reads another layer, against a thread that does the same the other way round, cannot both
// miss the other's bits: so two threads never both take one name for new.
bool UsernameRegistry::checkAndRegister(std::string_view name) {
    return checkAndRegisterHash(usernameHash(name));
}

bool UsernameRegistry::checkAndRegisterHash(std::uint64_t hash) {
    const std::size_t newest = newestLayer();
    if (!checkAndRegisterIn(newest, hash))
        return false;
    countNewName(newest);
    return true;
}

// Growth looks at the newest layer after every namesBetweenLooks-th name registered in order: a
// count that the order of those names decides, whichever thread registers each of them.
bool UsernameRegistry::checkAndRegisterInOrder(std::uint64_t hash) {
    const std::size_t newest = newestLayer();
    if (!checkAndRegisterIn(newest, hash))
        return false;
    // One thread at a time, each after the one before (the order's turn): a plain increment.
    const std::uint64_t inOrder = inOrder_.load(std::memory_order_relaxed) + 1;
    inOrder_.store(inOrder, std::memory_order_relaxed);
    if (inOrder % namesBetweenLooks == 0)
        growIfFull(newest);
    return true;
}

bool UsernameRegistry::checkAndRegisterIn(std::size_t newest, std::uint64_t hash) {
    for (std::size_t i = 0; i < newest; ++i) {
        if (layer(i)->contains(hash))
            return false;
    }
    Layer& home = *layer(newest);
    return home.set(hash) && !foundInLayersOtherThan(newest, hash);
}

void UsernameRegistry::prefetch(std::uint64_t hash) const {
    const std::size_t count = layerCount_.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < count; ++i)
        __builtin_prefetch(layer(i)->wordOf(hash), 1);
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
    growIfFull(newest);
}

void UsernameRegistry::growIfFull(std::size_t newest) {
    const Layer& home = *layer(newest);
    if (size() - home.namesBefore <= home.capacity)
        return;
    const std::lock_guard lock(growing_);
    if (layerCount_.load() == newest + 1)
        addLayer(home.capacity + home.capacity / 2);
}

void UsernameRegistry::reserve(std::uint64_t names) {
    if (names == 0)
        return;
    names = std::min(names, maxReservedNames);
    const std::lock_guard lock(growing_);
    const std::size_t count = layerCount_.load();
    if (count == 0)
        return addLayer(std::max(names, firstLayerNames_));
    const Layer& newest = *layer(count - 1);
    const std::uint64_t held = size() - newest.namesBefore;
    if (held + names > newest.capacity)
        addLayer(std::max(names, newest.capacity + newest.capacity / 2));
}

// Adds a layer after the newest, under growing_; none beyond maxLayers.
void UsernameRegistry::addLayer(std::uint64_t capacity) {
    const std::size_t index = layerCount_.load();
    if (index == maxLayers)
        return;
    auto next = std::make_unique<Layer>(capacity, mixed(index + 1));
    next->namesBefore = size();
    layers_[index].store(next.release(), std::memory_order_release);
    layerCount_.store(index + 1);
}

std::uint64_t UsernameRegistry::size() const {
    std::uint64_t names = inOrder_.load(std::memory_order_relaxed);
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

// The bytes a candidate of up to maxSyllables syllables may write: every syllable at its letter
// width, and the underscores.
std::uint64_t candidateRoom(std::int32_t maxSyllables) {
    return static_cast<std::uint64_t>(std::max(maxSyllables, 2)) * Spelling{}.letters.size() +
           maxUnderscores;
}

// The candidates of one name, in the order they are drawn: the underscore budget is drawn once per
// name, and a rejected candidate does not restore it.
class CandidateDraws final {
public:
    CandidateDraws(std::int32_t maxSyllables, RandomSource& random)
        : CandidateDraws(maxSyllables, random, random.uniform(maxUnderscores)) {}
    // The draws of a name's later candidates, with the budget its earlier ones left.
    CandidateDraws(std::int32_t maxSyllables, RandomSource& random, std::uint64_t underscores)
        : maxSyllables_(maxSyllables), random_(random), underscores_(underscores) {}

    // The next candidate, written from out on, where candidateRoom(maxSyllables) bytes are free.
    Candidate writeNext(char* out) {
        const auto extra = static_cast<std::uint64_t>(std::max(maxSyllables_ - 2, 0));
        const auto syllables = 2 + random_.uniform(extra);
        return spell(out, syllables, underscores_, random_);
    }
    // The next candidate, written in room.
    Candidate next(CandidateRoom& room) {
        return writeNext(room.forUpTo(candidateRoom(maxSyllables_)));
    }
    std::uint64_t underscoresLeft() const { return underscores_; }

private:
    const std::int32_t maxSyllables_;
    RandomSource& random_;
    std::uint64_t underscores_;
};

// A candidate without a letter is empty or underscores only: rejected like a repeat.
template <class Register> bool taken(const Candidate& made, Register& registerHash) {
    return made.hasLetter && registerHash(made.hash);
}

void appendCapitalised(std::string& out, const char* begin, std::size_t length) {
    const std::size_t first = out.size();
    out.append(begin, length);
    out[first] = capital(out[first]);
}

} // namespace

// Never destroyed: worker threads may still register names while the program ends.
UsernameRegistry& usernameRegistry() {
    static auto* instance = new UsernameRegistry;
    return *instance;
}

void appendUsername(std::string& out, std::int32_t maxSyllables, RandomSource& random,
                    UsernameRegistry& registry) {
    CandidateDraws draws(maxSyllables, random);
    CandidateRoom room;
    const auto registerHash = [&registry](std::uint64_t hash) {
        return registry.checkAndRegisterHash(hash);
    };
    for (int rejected = 0; rejected < maxRejectedCandidates; ++rejected) {
        const Candidate made = draws.next(room);
        if (taken(made, registerHash))
            return appendCapitalised(out, made.begin,
                                     static_cast<std::size_t>(made.end - made.begin));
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

// Why the names are the same for any number of workers and any timing: a candidate comes from a
// stream of its own (the seed, the column, the row, the candidate's number), never from a stream
// that other values or columns draw from too; the blocks are settled one at a time, in block
// order, whichever thread holds the turn, and in a block the candidates are checked in an order
// that the block's rows alone decide (round, then row); and the registry's answer depends only on
// the names registered before and on its layers, which grow at counts of names registered in that
// order (checkAndRegisterInOrder) or when an export reserves room, before its workers start.
namespace {

// How many candidates ahead of the one it checks a round prefetches the registry's words.
constexpr std::size_t prefetchAhead = 16;
// Tells the streams of usernames apart from the engine's streams of blocks of one seed.
constexpr std::uint64_t usernameStreams = 0x757365726E616D65u;

// splitmix64's output number n + 1 from a seed.
constexpr std::uint64_t streamOf(std::uint64_t seed, std::uint64_t n) {
    return mixed(seed + splitMix64Increment * (n + 1));
}

} // namespace

SettledUsernames::SettledUsernames(std::int32_t maxSyllables, UsernameRegistry& registry,
                                   std::uint64_t seed, std::uint64_t column)
    : maxSyllables_(maxSyllables), registry_(registry),
      columnSeed_(streamOf(seed ^ usernameStreams, column)),
      stride_(static_cast<std::size_t>(candidateRoom(maxSyllables))) {}

// Candidate number candidate of the block's value index: its stream's seed is the output number
// candidate + 1 from the seed of its row, itself the output number row + 1 from the column's.
void SettledUsernames::draw(std::size_t index, std::uint64_t candidate) {
    const auto row = static_cast<std::uint64_t>(first_) + index;
    SystemRandomSource random(streamOf(streamOf(columnSeed_, row), candidate));
    Value& value = values_[index];
    // The budget comes first in the first candidate's stream, as in appendUsername's.
    const std::uint64_t underscores =
        candidate == 0 ? random.uniform(maxUnderscores) : value.underscores;
    CandidateDraws draws(maxSyllables_, random, underscores);
    const Candidate made = draws.writeNext(bytesOf(index));
    value = {made.hash, static_cast<std::uint32_t>(made.end - made.begin),
             static_cast<std::uint8_t>(draws.underscoresLeft()), made.hasLetter};
}

void SettledUsernames::prepare(std::int64_t first, std::int64_t end) {
    first_ = first;
    const auto count = static_cast<std::size_t>(end - first);
    values_.resize(count);
    if (bytes_.size() < count * stride_)
        bytes_.resize(count * stride_);
    for (std::size_t i = 0; i < count; ++i)
        draw(i, 0);
}

// Checks and registers the candidates of the values indexes, in that order; those rejected go to
// rejected, in that order too.
void SettledUsernames::check(const std::vector<std::uint32_t>& indexes,
                             std::vector<std::uint32_t>& rejected) {
    rejected.clear();
    for (std::size_t i = 0; i < prefetchAhead && i < indexes.size(); ++i)
        registry_.prefetch(values_[indexes[i]].hash);
    const auto registerHash = [this](std::uint64_t hash) {
        return registry_.checkAndRegisterInOrder(hash);
    };
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (i + prefetchAhead < indexes.size())
            registry_.prefetch(values_[indexes[i + prefetchAhead]].hash);
        const Value& value = values_[indexes[i]];
        if (!taken(Candidate{nullptr, nullptr, value.hash, value.hasLetter}, registerHash))
            rejected.push_back(indexes[i]);
    }
}

void SettledUsernames::settle(const std::atomic<bool>& stop) {
    round_.resize(values_.size());
    for (std::size_t i = 0; i < round_.size(); ++i)
        round_[i] = static_cast<std::uint32_t>(i);
    check(round_, rejected_);
    for (int candidate = 1; !rejected_.empty(); ++candidate) {
        if (candidate == maxRejectedCandidates)
            throw UsernamesExhausted();
        if (stop.load(std::memory_order_relaxed))
            throw ExportCancelled();
        round_.swap(rejected_);
        for (const std::uint32_t index : round_)
            draw(index, static_cast<std::uint64_t>(candidate));
        check(round_, rejected_);
    }
}

void SettledUsernames::append(std::string& out, std::int64_t row) const {
    const auto index = static_cast<std::size_t>(row - first_);
    appendCapitalised(out, bytes_.data() + index * stride_, values_[index].length);
}

} // namespace rowsmith
