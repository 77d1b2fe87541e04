// Usernames: the checksum, the registry and the maker, with scripted draws.
#include "core/random.h"
#include "core/usernames.h"
#include "tests/support/scriptedrandom.h"
#include "tests/support/usernamefixture.h"

#include <algorithm>
#include <random>
#include <unordered_set>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::registeredNames;
using test::ScriptedRandomSource;
using test::UsernameTest;

constexpr std::uint64_t lastSlot = 28;

struct ChecksumCase {
    std::string name;
    std::int32_t checksum;
};

class UsernameChecksumTest : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(UsernameChecksumTest, AddsTheSquareOfEveryByteTimes255) {
    EXPECT_EQ(usernameChecksum(GetParam().name), GetParam().checksum);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsernameChecksumTest,
    ::testing::Values(ChecksumCase{"", 0}, ChecksumCase{"abc", 7347570},
                      ChecksumCase{"tombo", usernameChecksum("botom")},
                      ChecksumCase{"\xff", 255 * 255 * 255},
                      // 200 * 16581375 = 3316275000 wraps around to a negative value.
                      ChecksumCase{std::string(200, '\xff'), -978692296}));

// The registry against a simple model with a std::unordered_set, over random names of any bytes:
// short names over few letters collide often (the registry empties again and again), long names of
// high bytes wrap the checksum around and let the registry grow to thousands of entries.
TEST_F(UsernameTest, CheckAndRegisterMatchesASimpleSetOfChecksums) {
    std::mt19937 random(12345);
    std::unordered_set<std::int32_t> model;
    std::size_t longest = 0;
    const auto randomName = [&random](std::size_t length, int lowest, int highest) {
        std::uniform_int_distribution<int> byte(lowest, highest);
        std::string name(length, ' ');
        for (char& c : name)
            c = static_cast<char>(byte(random));
        return name;
    };
    for (int round = 0; round < 100000; ++round) {
        const bool wide = round / 10000 % 2 == 1;
        const std::string name =
            wide ? randomName(1 + round % 1000, 0, 255) : randomName(1 + round % 4, 'a', 'a' + 12);
        const std::int32_t checksum = usernameChecksum(name);
        const int collided = model.contains(checksum) ? 1 : 0;
        if (collided == 1)
            model.clear();
        else
            model.insert(checksum);
        ASSERT_EQ(checkAndRegister(name), collided) << round;
        ASSERT_EQ(usernameRegistry().size(), model.size()) << round;
        longest = std::max(longest, model.size());
    }
    EXPECT_GT(longest, 1000u);
}

TEST_F(UsernameTest, ANewNameIsRegisteredAndASameChecksumEmptiesTheRegistry) {
    EXPECT_EQ(checkAndRegister("tombo"), 0);
    EXPECT_EQ(checkAndRegister("bami"), 0);
    ASSERT_EQ(usernameRegistry().size(), 2u);
    EXPECT_EQ(usernameRegistry()[0].name, "tombo");
    EXPECT_EQ(usernameRegistry()[0].checksum, usernameChecksum("tombo"));
    EXPECT_EQ(checkAndRegister("botom"), 1);
    EXPECT_TRUE(usernameRegistry().empty());
    EXPECT_EQ(checkAndRegister("botom"), 0);
    EXPECT_EQ(registeredNames(), (std::vector<std::string>{"botom"}));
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
    ASSERT_EQ(usernameRegistry().size(), 1u);
    EXPECT_EQ(usernameRegistry()[0].checksum, usernameChecksum(usernameRegistry()[0].name));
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
        MakeCase{"EmptyName", {0, 0, 0, 0}, {2, 5, lastSlot, lastSlot}, ""}),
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
    ASSERT_EQ(usernameRegistry().size(), 1u);
    EXPECT_EQ(usernameRegistry()[0].name, "bou_bierum_ranrerirorajijejoja");
    EXPECT_EQ(usernameRegistry()[0].checksum, usernameChecksum("bou_bierum_ranrerirorajijejoja"));
}

// The checksum that a name adds up while it is made is the one of its bytes.
TEST_F(UsernameTest, EveryRegisteredNameHasTheChecksumOfItsBytes) {
    SystemRandomSource random(42);
    for (int i = 0; i < 20000; ++i) {
        makeUsername(7, random);
        const RegistryEntry& newest = usernameRegistry().back();
        ASSERT_EQ(newest.checksum, usernameChecksum(newest.name)) << newest.name;
    }
}

TEST_F(UsernameTest, ACollisionEmptiesTheRegistryAndTheNextCandidateIsAccepted) {
    ScriptedRandomSource random({0, 0, 1, 2});
    EXPECT_EQ(makeUsername(7, random), "Tombo");
    // botom has tombo's checksum: rejected; gomi is then the only registered name.
    random.script({0, 0, 2, 1, 0, 3, 4});
    EXPECT_EQ(makeUsername(7, random), "Gomi");
    EXPECT_EQ(registeredNames(), (std::vector<std::string>{"gomi"}));
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{2, 5, lastSlot, lastSlot, 2, 5, lastSlot,
                                                           lastSlot, 5, lastSlot, lastSlot}));
}

TEST_F(UsernameTest, ARejectedCandidateDoesNotRestoreTheUnderscoreBudget) {
    checkAndRegister("tom_bo");
    // Budget 1, spent by bo_tom, which is rejected; the next candidate has no underscore draws.
    ScriptedRandomSource random({1, 0, 2, 1, 1, 0, 5, 6});
    EXPECT_EQ(makeUsername(7, random), "Hontim");
    EXPECT_EQ(random.maxima(),
              (std::vector<std::uint64_t>{2, 5, lastSlot, 1, lastSlot, 5, lastSlot, lastSlot}));
}

} // namespace
} // namespace rowsmith
