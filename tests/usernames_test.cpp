// Usernames: the registry and the maker, with scripted draws.
#include "core/exportprogress.h"
#include "core/random.h"
#include "core/usernames.h"
#include "tests/support/scriptedrandom.h"
#include "tests/support/usernamefixture.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <random>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::ScriptedRandomSource;
using test::UsernameTest;

constexpr std::uint64_t lastSlot = 28;

// Names from a pool small enough that most of them come again and again.
std::vector<std::string> namesWithRepeats(std::size_t count, int pool, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, pool - 1);
    std::vector<std::string> names(count);
    for (auto& name : names)
        name = "name" + std::to_string(pick(random));
    return names;
}

// Against an exact set: a registered name is never taken for new, and new names are taken for
// seen only now and then, while the registry grows from a small first layer through many more.
TEST(UsernameRegistryTest, NeverTakesARegisteredNameForNewAndSeldomANewOneForSeen) {
    UsernameRegistry registry(16384);
    std::unordered_set<std::string> registered;
    std::unordered_set<std::string> falselySeen;
    for (const std::string& name : namesWithRepeats(400000, 200000, 7)) {
        const bool known = registered.contains(name);
        const bool isNew = registry.checkAndRegister(name);
        ASSERT_FALSE(known && isNew) << name;
        if (isNew)
            registered.insert(name);
        else if (!known)
            falselySeen.insert(name);
    }
    EXPECT_EQ(registry.size(), registered.size());
    // Ten bits a name: the first layer takes 20,480 bytes.
    EXPECT_GT(registry.bytes(), 4 * 20480u) << "the registry grew well past its first layer";
    const std::size_t newNames = registered.size() + falselySeen.size();
    EXPECT_LT(falselySeen.size() * 100, newNames * 10) << falselySeen.size() << " of " << newNames;
    for (const std::string& name : registered)
        ASSERT_TRUE(registry.mayContain(name)) << name;
}

// Names that differ only in their order of letters, their length or a byte past the eighth are
// different names; the first registration of each is new.
TEST(UsernameRegistryTest, NamesAreComparedByEveryByte) {
    UsernameRegistry registry;
    const std::vector<std::string> names{"tombo",
                                         "botom",
                                         "tombo_",
                                         "_tombo",
                                         "Tombo",
                                         "tombobamj",
                                         "tombobamjo",
                                         "tombobami",
                                         std::string("tom\0bo", 6),
                                         std::string(23, 'a')};
    for (const std::string& name : names)
        EXPECT_TRUE(registry.checkAndRegister(name)) << name;
    for (const std::string& name : names)
        EXPECT_FALSE(registry.checkAndRegister(name)) << name;
    EXPECT_EQ(registry.size(), names.size());
}

// Threads register one pool of names, each in an order of its own, while the registry grows: no
// name is taken for new by more than one of them.
TEST(UsernameRegistryTest, ThreadsNeverBothTakeOneNameForNew) {
    constexpr int threadCount = 4;
    UsernameRegistry registry(4096);
    const std::vector<std::string> pool = namesWithRepeats(60000, 50000, 11);
    std::vector<std::vector<std::string>> taken(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&registry, &pool, &taken, t] {
            std::vector<std::string> order = pool;
            std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(t)));
            for (const std::string& name : order) {
                if (registry.checkAndRegister(name))
                    taken[static_cast<std::size_t>(t)].push_back(name);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::unordered_set<std::string> distinct;
    std::size_t total = 0;
    for (const auto& names : taken) {
        total += names.size();
        for (const std::string& name : names)
            EXPECT_TRUE(distinct.insert(name).second) << name << " was taken for new twice";
    }
    EXPECT_EQ(registry.size(), total);
    // Nearly every name of the pool was new to exactly one thread.
    const std::unordered_set<std::string> poolNames(pool.begin(), pool.end());
    EXPECT_GT(total * 10, poolNames.size() * 9);
}

// An export reserves room for its names: a registry makes its first layer that large, and a later
// reservation adds a layer only when the newest one has no room for it.
TEST(UsernameRegistryTest, AReservationMakesRoomInOneLayer) {
    UsernameRegistry registry(1024);
    EXPECT_EQ(registry.bytes(), 0u) << "no layer before the first name";
    registry.reserve(0);
    EXPECT_EQ(registry.bytes(), 0u);
    registry.reserve(64000);
    // Ten bits a name.
    EXPECT_EQ(registry.bytes(), 80000u);
    for (int i = 0; i < 1000; ++i)
        registry.checkAndRegister("name" + std::to_string(i));
    registry.reserve(60000);
    EXPECT_EQ(registry.bytes(), 80000u) << "room enough in the newest layer";
    registry.reserve(64000);
    EXPECT_EQ(registry.bytes(), 80000u + 120000u) << "half as large again as the newest";
    EXPECT_GT(registry.size(), 990u);
    registry.clear();
    EXPECT_EQ(registry.bytes(), 0u);
}

// Names registered in order: the layers grow at counts of those names alone, so that two
// registries given the same names in the same order answer the same for every name, whichever
// threads register them.
TEST(UsernameRegistryTest, NamesRegisteredInOrderGetTheSameAnswersOnAnyThreads) {
    const std::vector<std::string> names = namesWithRepeats(100000, 60000, 3);
    std::vector<char> alone;
    UsernameRegistry one(1024);
    for (const std::string& name : names)
        alone.push_back(one.checkAndRegisterInOrder(usernameHash(name)) ? 1 : 0);
    EXPECT_GT(one.bytes(), 4 * 1280u) << "the registry grew";
    // The same names on threads taking turns, a few dozen names at a time.
    UsernameRegistry turns(1024);
    std::vector<char> taking(names.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t from = 0; from < names.size();) {
                if (next.load() != from || (from / 37) % 3 != static_cast<std::size_t>(t)) {
                    from = next.load();
                    std::this_thread::yield();
                    continue;
                }
                const std::size_t end = std::min(names.size(), from + 37);
                for (std::size_t i = from; i < end; ++i)
                    taking[i] = turns.checkAndRegisterInOrder(usernameHash(names[i])) ? 1 : 0;
                next.store(end);
                from = end;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(taking, alone);
    EXPECT_EQ(turns.size(), one.size());
    EXPECT_EQ(turns.bytes(), one.bytes());
}

// The names of settled blocks, a line each.
std::vector<std::string> settledNames(SettledUsernames& names, std::int64_t rows,
                                      std::int64_t blockRows) {
    const std::atomic<bool> running{false};
    std::vector<std::string> made;
    for (std::int64_t first = 0; first < rows; first += blockRows) {
        const std::int64_t end = std::min(rows, first + blockRows);
        names.prepare(first, end);
        names.settle(running);
        for (std::int64_t row = first; row < end; ++row) {
            std::string name;
            names.append(name, row);
            made.push_back(name);
        }
    }
    return made;
}

// Settled names: one seed and column give the same names; another column or seed gives others.
// Every name has the generator's shape, and is registered.
TEST(SettledUsernamesTest, TheSeedAndTheColumnDecideTheNames) {
    UsernameRegistry first;
    SettledUsernames names(7, first, 9, 2);
    const std::vector<std::string> made = settledNames(names, 5000, 100);
    for (const std::string& name : made) {
        ASSERT_TRUE(name.size() >= 2 && name.size() <= 23) << name;
        ASSERT_TRUE(name[0] < 'a' || name[0] > 'z') << name;
        ASSERT_LE(std::count(name.begin(), name.end(), '_'), 2) << name;
        ASSERT_NE(name.find_first_not_of('_'), std::string::npos) << name;
        std::string registered = name;
        registered[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        ASSERT_TRUE(first.mayContain(registered)) << name;
    }
    EXPECT_EQ(first.size(), 5000u);
    EXPECT_EQ(std::unordered_set<std::string>(made.begin(), made.end()).size(), 5000u);
    UsernameRegistry again;
    SettledUsernames same(7, again, 9, 2);
    EXPECT_EQ(settledNames(same, 5000, 100), made);
    for (const auto& [seed, column] : {std::pair{9, 3}, std::pair{10, 2}}) {
        UsernameRegistry other;
        SettledUsernames others(7, other, static_cast<std::uint64_t>(seed),
                                static_cast<std::uint64_t>(column));
        const std::vector<std::string> otherNames = settledNames(others, 5000, 100);
        std::size_t shared = 0;
        for (std::size_t i = 0; i < made.size(); ++i)
            shared += otherNames[i] == made[i] ? 1 : 0;
        EXPECT_LT(shared, 50u) << "seed " << seed << ", column " << column;
    }
}

// A row whose first candidate was handed out before takes its next candidate; the other rows keep
// theirs.
TEST(SettledUsernamesTest, ARejectedFirstCandidateIsFollowedByTheRowsNextOne) {
    UsernameRegistry first;
    SettledUsernames names(7, first, 9, 2);
    const std::vector<std::string> made = settledNames(names, 200, 200);
    UsernameRegistry taken;
    std::string name = made[17];
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    taken.checkAndRegister(name);
    SettledUsernames again(7, taken, 9, 2);
    const std::vector<std::string> remade = settledNames(again, 200, 200);
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (i == 17)
            EXPECT_NE(remade[i], made[i]);
        else
            EXPECT_EQ(remade[i], made[i]) << i;
    }
}

// Names of two syllables run out: settling a block that wants more of them than there are throws
// UsernamesExhausted, after the names that were still there; cancel stops it sooner.
TEST(SettledUsernamesTest, NamesThatRunOutThrowAndCancelStops) {
    UsernameRegistry registry;
    SettledUsernames names(2, registry, 1, 0);
    names.prepare(0, 5000);
    EXPECT_THROW(names.settle(std::atomic<bool>{false}), UsernamesExhausted);
    EXPECT_GT(registry.size(), 1000u);
    UsernameRegistry cancelled;
    SettledUsernames stopped(2, cancelled, 1, 0);
    stopped.prepare(0, 5000);
    EXPECT_THROW(stopped.settle(std::atomic<bool>{true}), ExportCancelled);
}

struct MakeCase {
    const char* name;
    std::vector<std::uint64_t> answers;
    std::vector<std::uint64_t> maxima;
    std::string username;
};

class MakeUsernameTest : public UsernameTest, public ::testing::WithParamInterface<MakeCase> {};

TEST_P(MakeUsernameTest, DrawsBudgetCountSlotsAndUnderscoresInOrder) {
    const auto& c = GetParam();
    ScriptedRandomSource random(c.answers);
    EXPECT_EQ(makeUsername(7, random), c.username);
    EXPECT_EQ(random.maxima(), c.maxima);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(usernameRegistry().size(), 1u);
    std::string registered = c.username;
    registered[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(registered[0])));
    EXPECT_FALSE(usernameRegistry().checkAndRegister(registered));
}

// Answers: underscore budget (0 to 2), syllable count - 2 (0 to 5), then per syllable its slot
// (0 to 28) and, while the budget lasts, whether an underscore follows (0 or 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, MakeUsernameTest,
    ::testing::Values(
        MakeCase{"TwoSyllables", {0, 0, 1, 2}, {2, 5, lastSlot, lastSlot}, "Tombo"},
        MakeCase{"UnderscoreInside",
                 {2, 1, 12, 0, 18, 1, 23, 0},
                 {2, 5, lastSlot, 1, lastSlot, 1, lastSlot, 1},
                 "Bamjo_ri"},
        MakeCase{"SevenSyllables",
                 {0, 5, 28, 27, 26, 25, 24, 23, 22},
                 {2, 5, lastSlot, lastSlot, lastSlot, lastSlot, lastSlot, lastSlot, lastSlot},
                 "Boubierumranreriro"},
        MakeCase{"EmptySlotMakesOneSyllable", {0, 0, 0, 1}, {2, 5, lastSlot, lastSlot}, "Tom"},
        MakeCase{"LeadingUnderscoreStays", {1, 0, 0, 1, 1}, {2, 5, lastSlot, 1, lastSlot}, "_tom"},
        MakeCase{"TwoUnderscoresInARowAtTheEnd",
                 {2, 0, 1, 1, 0, 1},
                 {2, 5, lastSlot, 1, lastSlot, 1},
                 "Tom__"},
        // A candidate without a letter is drawn again, from its syllable count on.
        MakeCase{"EmptyCandidateIsDrawnAgain",
                 {0, 0, 0, 0, 0, 1, 2},
                 {2, 5, lastSlot, lastSlot, 5, lastSlot, lastSlot},
                 "Tombo"},
        MakeCase{"UnderscoresOnlyAreDrawnAgainWithTheBudgetSpent",
                 {2, 0, 0, 1, 0, 1, 0, 1, 2},
                 {2, 5, lastSlot, 1, lastSlot, 1, 5, lastSlot, lastSlot},
                 "Tombo"}),
    [](const auto& info) { return std::string(info.param.name); });

// Twelve syllables of up to three letters are more than the generator's seven: the name is
// written in room made for that many.
TEST_F(UsernameTest, MoreSyllablesThanTheGeneratorUsesMakeTheWholeName) {
    ScriptedRandomSource random({2, 10, 28, 1, 27, 0, 26, 1, 25, 24, 23, 22, 21, 20, 19, 18, 17});
    EXPECT_EQ(makeUsername(12, random), "Bou_bierum_ranrerirorajijejoja");
    EXPECT_EQ(random.maxima(),
              (std::vector<std::uint64_t>{2, 10, lastSlot, 1, lastSlot, 1, lastSlot, 1, lastSlot,
                                          lastSlot, lastSlot, lastSlot, lastSlot, lastSlot,
                                          lastSlot, lastSlot, lastSlot}));
    EXPECT_EQ(test::checkAndRegister("bou_bierum_ranrerirorajijejoja"), 1);
}

TEST_F(UsernameTest, ARepeatIsDrawnAgainFromTheSyllableCount) {
    ScriptedRandomSource random({0, 0, 1, 2});
    EXPECT_EQ(makeUsername(7, random), "Tombo");
    // tombo again is rejected; gomi is drawn next. Anagrams are different names: botom is new.
    random.script({0, 0, 1, 2, 0, 3, 4, 0, 0, 2, 1});
    EXPECT_EQ(makeUsername(7, random), "Gomi");
    EXPECT_EQ(makeUsername(7, random), "Botom");
    EXPECT_EQ(random.maxima(),
              (std::vector<std::uint64_t>{2, 5, lastSlot, lastSlot, 2, 5, lastSlot, lastSlot, 5,
                                          lastSlot, lastSlot, 2, 5, lastSlot, lastSlot}));
    EXPECT_EQ(usernameRegistry().size(), 3u);
}

TEST_F(UsernameTest, ARejectedCandidateDoesNotRestoreTheUnderscoreBudget) {
    test::checkAndRegister("bo_tom");
    // Budget 1, spent by bo_tom, which is rejected; the next candidate has no underscore draws.
    ScriptedRandomSource random({1, 0, 2, 1, 1, 0, 5, 6});
    EXPECT_EQ(makeUsername(7, random), "Hontim");
    EXPECT_EQ(random.maxima(),
              (std::vector<std::uint64_t>{2, 5, lastSlot, 1, lastSlot, 5, lastSlot, lastSlot}));
}

// answers for a name: budget 0, then candidates of two syllables each.
std::vector<std::uint64_t> candidates(int count, std::vector<std::uint64_t> slots) {
    std::vector<std::uint64_t> answers{0};
    for (int i = 0; i < count; ++i) {
        answers.push_back(0);
        answers.insert(answers.end(), slots.begin(), slots.end());
    }
    return answers;
}

TEST_F(UsernameTest, AThousandRejectedCandidatesInARowEndTheSearch) {
    // Every candidate is empty: the thousandth rejection gives up, and no draw comes after it.
    ScriptedRandomSource random(candidates(maxRejectedCandidates, {0, 0}));
    EXPECT_THROW(makeUsername(7, random), UsernamesExhausted);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(random.maxima().size(), 1u + 3u * maxRejectedCandidates);
    EXPECT_EQ(usernameRegistry().size(), 0u);

    // One candidate fewer rejected, and the next one is handed out.
    std::vector<std::uint64_t> answers = candidates(maxRejectedCandidates - 1, {1, 2});
    answers.insert(answers.end(), {0, 3, 4});
    test::checkAndRegister("tombo");
    random.script(answers);
    EXPECT_EQ(makeUsername(7, random), "Gomi");
    EXPECT_EQ(random.remaining(), 0u);
}

// More names than the registry's first layer holds, from a seeded source: every name is new, has
// a letter and fits in 23 characters.
TEST_F(UsernameTest, ManyNamesAreAllDistinct) {
    SystemRandomSource random(42);
    std::unordered_set<std::string> names;
    for (int i = 0; i < 300000; ++i) {
        std::string name = makeUsername(7, random);
        ASSERT_LE(name.size(), 23u);
        ASSERT_NE(name.find_first_not_of('_'), std::string::npos);
        ASSERT_TRUE(names.insert(std::move(name)).second);
    }
    EXPECT_EQ(usernameRegistry().size(), names.size());
}

} // namespace
} // namespace rowsmith
