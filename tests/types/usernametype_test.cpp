#include "core/types/usernametype.h"
#include "core/usernames.h"
#include "tests/support/makercases.h"

#include <thread>
#include <unordered_set>

namespace rowsmith::test {
namespace {

INSTANTIATE_TEST_SUITE_P(Makers, PlainValuesTest,
                         ::testing::Values(PlainCase{"Username",
                                                     [] {
                                                         static UsernameRegistry registry(64);
                                                         return usernameMaker(7, registry);
                                                     },
                                                     true, true}),
                         caseName<PlainCase>);

constexpr std::uint64_t lastSlot = usernameSyllables.size() - 1;

TEST(UsernameMaker, CapitalisesTheNameItAppendsNotTheRow) {
    UsernameRegistry registry(64);
    const ValueMakerPtr maker = usernameMaker(7, registry);
    // Budget 0, two syllables: tom, bo.
    ScriptedRandomSource random({0, 0, 1, 2});
    std::string out = "row:";
    maker->append(out, 0, {random, running});
    EXPECT_EQ(out, "row:Tombo");
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{2, 5, lastSlot, lastSlot}));
    EXPECT_FALSE(registry.checkAndRegister("tombo"));
}

TEST(UsernameMaker, ARejectedCandidateNeverReachesTheRow) {
    UsernameRegistry registry(64);
    registry.checkAndRegister("tombo");
    const ValueMakerPtr maker = usernameMaker(7, registry);
    // tombo is drawn and rejected; gomi is appended.
    ScriptedRandomSource random({0, 0, 1, 2, 0, 3, 4});
    std::string out = "row:";
    maker->append(out, 0, {random, running});
    EXPECT_EQ(out, "row:Gomi");
    EXPECT_EQ(random.remaining(), 0u);
}

// In an export, the maker's values are settled: it has settled values of its own, which reserve
// room for the export's names in its registry, and which draw from streams of the seed and the
// column, not from the row's source.
TEST(UsernameMaker, HasSettledValuesThatReserveRoomForTheExport) {
    UsernameRegistry registry(64);
    const ValueMakerPtr maker = usernameMaker(7, registry);
    EXPECT_NE(maker->settledValues({1, 0, 0}), nullptr);
    EXPECT_EQ(registry.bytes(), 0u) << "asking reserves nothing";
    const std::unique_ptr<SettledValues> settled = maker->settledValues({1, 3, 6400});
    ASSERT_NE(settled, nullptr);
    EXPECT_EQ(registry.bytes(), 8000u) << "ten bits a name";
    settled->prepare(10, 12);
    settled->settle(running);
    std::string out = "row:";
    settled->append(out, 11);
    EXPECT_EQ(registry.size(), 2u);
    UsernameRegistry same(64);
    SettledUsernames alone(7, same, 1, 3);
    alone.prepare(10, 12);
    alone.settle(running);
    std::string expected = "row:";
    alone.append(expected, 11);
    EXPECT_EQ(out, expected);
}

// One maker shared by threads, each with a source of its own: no name reaches two rows.
TEST(UsernameMaker, ThreadsSharingOneMakerNeverAppendTheSameName) {
    constexpr int threadCount = 2;
    constexpr int namesPerThread = 20000;
    UsernameRegistry registry(1024);
    const ValueMakerPtr maker = usernameMaker(7, registry);
    std::vector<std::string> rows(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            SystemRandomSource random(static_cast<std::uint64_t>(t) + 1);
            for (int i = 0; i < namesPerThread; ++i) {
                maker->append(rows[static_cast<std::size_t>(t)], i, {random, running});
                rows[static_cast<std::size_t>(t)] += '\n';
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::unordered_set<std::string_view> names;
    for (const std::string& text : rows) {
        std::string_view rest = text;
        for (auto end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            EXPECT_TRUE(names.insert(rest.substr(0, end)).second) << rest.substr(0, end);
            rest.remove_prefix(end + 1);
        }
    }
    EXPECT_EQ(names.size(), std::size_t{threadCount} * namesPerThread);
}

} // namespace
} // namespace rowsmith::test
