// The memory an export may take: MemAvailable and the limits of the process's control group, read
// from a fake control-group tree. Huge-page advice for large texts, and what it must not break: a
// held text that outgrows its estimate is moved to its larger room, not copied, so that it is never
// held twice.
#include "core/memorybudget.h"
#include "engine/rowsink.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

#include <QByteArray>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

constexpr std::size_t mebibyte = std::size_t{1} << 20;

// Peak resident set of the whole process in MiB: on Linux ru_maxrss is in kibibytes. It is a
// high-water mark that never falls, so a test compares it before and after its own work. A peak
// already raised by earlier work leaves the difference smaller.
double peakResidentMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The size of a block to advise and how far into its malloc allocation it starts, so that some
// cases begin at an address malloc did not choose.
struct BlockCase {
    std::size_t size;
    std::size_t offset; // where the advised block starts inside the allocation
};

class HugePageAdvice : public ::testing::TestWithParam<BlockCase> {};

// Advice for part of a mapping would split it in two or three.
TEST_P(HugePageAdvice, LeavesALargeBlockInOneMapping) {
    // Allocating offset extra bytes and advising only the tail puts the block's start wherever the
    // offset lands inside the allocation.
    const BlockCase block = GetParam();
    void* allocation = std::malloc(block.size + block.offset);
    ASSERT_NE(allocation, nullptr);
    char* begin = static_cast<char*>(allocation) + block.offset;
    adviseHugePages(begin, block.size);

    // mappingHolding gives the mapping that contains begin. The two checks together require the
    // whole advised block, from begin to begin plus size, to lie inside that one mapping.
    const MemoryMapping mapping = mappingHolding(begin);
    EXPECT_LE(mapping.begin, reinterpret_cast<std::uintptr_t>(begin));
    EXPECT_GE(mapping.end, reinterpret_cast<std::uintptr_t>(begin + block.size));
    std::free(allocation);
}

// Cases: 64 MiB from the allocation's start, 64 MiB starting 24 bytes in, and a block of 5 MiB
// plus 4095 bytes, not a whole number of 4096-byte pages, starting 40 bytes in.
INSTANTIATE_TEST_SUITE_P(Blocks, HugePageAdvice,
                         ::testing::Values(BlockCase{64 * mebibyte, 0},
                                           BlockCase{64 * mebibyte, 24},
                                           BlockCase{5 * mebibyte + 4095, 40}));

TEST(HeldTextGrowth, PastItsEstimateIsMovedNotCopied) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator copies every growth";
#else
    // The text outgrows its 96 MiB estimate by 64 MiB: forty chunks of 4 MiB make 160 MiB.
    constexpr std::size_t estimate = 96 * mebibyte;
    constexpr std::size_t written = 160 * mebibyte;
    // Read before the text or the chunk exists, so the difference counts both.
    const double before = peakResidentMebibytes();
    QByteArray text;
    HeldTextSink<QByteArray> sink(text);
    // Reserves the first room from the estimate; every write past 96 MiB must grow it.
    sink.expectBytes(estimate);
    const std::string chunk(4 * mebibyte, 'x');
    for (std::size_t done = 0; done < written; done += chunk.size())
        sink.write(chunk);

    // The next check allows a rise of 1.25 × 160 = 200 MiB: room for the 160 MiB text, the 4 MiB
    // chunk and some slack, yet below what a copy would need.
    ASSERT_EQ(static_cast<std::size_t>(text.size()), written);
    // A copy would hold the old room and the new one at once: about 280 MiB.
    EXPECT_LT(peakResidentMebibytes() - before, 1.25 * written / mebibyte);
#endif
}

// A held text (the clipboard's) that outgrows its first-row estimate grows in checked steps of an
// eighth: never by doubling, which would hold up to twice the text.
TEST(HeldText, GrowsPastItsEstimateInEighthsNotByDoubling) {
    QByteArray text;
    HeldTextSink<QByteArray> sink(text);
    // An estimate of 800 bytes reserves more than that: at least 900 and under 1000.
    sink.expectBytes(800);
    EXPECT_GE(text.capacity(), 900);
    EXPECT_LT(text.capacity(), 1000);
    const std::string chunk(100, 'x');
    for (int i = 0; i < 200; ++i) {
        sink.write(chunk);
        // The ceiling after each write is the size plus an eighth of it plus one 100-byte chunk.
        // After 50 writes that is 5000 + 625 + 100 = 5725, where doubling could reach 10000. The
        // floor of 900 covers the first writes, which stay inside the reserved room.
        const qsizetype grown = text.size() + text.size() / 8 + 100;
        ASSERT_LE(text.capacity(), std::max<qsizetype>(grown, 900)) << "after " << i + 1;
    }
    // Growth kept every byte: 200 chunks of 100 'x'.
    EXPECT_EQ(text, QByteArray(200 * 100, 'x'));
}

TEST(MemAvailable, IsReadInBytesAndMissingWhereTheTextHasNone) {
    // memAvailableBytes picks the MemAvailable line out of meminfo-style text and turns its kB
    // into bytes: 24179968 × 1024. The lines around it do not count.
    EXPECT_EQ(memAvailableBytes("MemTotal:       24684360 kB\nMemFree:        23072072 kB\n"
                                "MemAvailable:   24179968 kB\nBuffers:          123 kB\n"),
              std::uint64_t{24179968} * 1024);
    // A text without a MemAvailable line gives no value, not zero.
    EXPECT_EQ(memAvailableBytes("MemTotal:       24684360 kB\n"), std::nullopt);
}

// Version 1 writes "no limit" as this.
constexpr const char* v1NoLimit = "9223372036854771712\n";

// One fake control-group tree: the process's cgroup text, with lines of the form
// id:controllers:path, the files to write under the root, and the room cgroupMemoryRoom must
// report. Version 1 files sit under memory/ and the path of the line naming memory. Version 2
// files sit at the root and under the path of the 0:: line.
struct CgroupCase {
    const char* name;
    const char* cgroupOfProcess;                            // the text of /proc/self/cgroup
    std::vector<std::pair<const char*, const char*>> files; // path under the root, content
    std::optional<std::uint64_t> room;
};

class CgroupMemoryRoomTest : public ::testing::TestWithParam<CgroupCase> {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array; root_ is
        // set only if the call succeeded.
        char pattern[] = "/tmp/rowsmith-cgroup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    // Removes the whole tree the test wrote.
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path root_;
};

TEST_P(CgroupMemoryRoomTest, IsTheSmallestLimitMinusUsageUpToTheRoot) {
    // Creates each file of the case with the directories above it, then hands the root and the
    // cgroup text to cgroupMemoryRoom. In V2LimitOnAnAncestor, user has 500000 − 300000 = 200000
    // left and user/app has 1000000 − 100000 = 900000, so the ancestor's 200000 wins.
    for (const auto& [path, content] : GetParam().files) {
        const std::filesystem::path file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << content;
    }
    EXPECT_EQ(cgroupMemoryRoom(root_.string(), GetParam().cgroupOfProcess), GetParam().room);
}

// V1 gives 1000000 − 400000 = 600000, with the root's no-limit value ignored; a cpu,memory line
// counts as the memory one. Inactive file cache is taken off usage: 1000000 − (400000 − 100000) =
// 700000 in version 1 and 1000000 − (250000 − 50000) = 800000 in version 2; cache and anon are
// not. No limit anywhere, no files, or version 2 without cgroup.controllers give no room. A usage
// that cannot be read leaves the limit itself, and usage above the limit gives 0.
INSTANTIATE_TEST_SUITE_P(
    Trees, CgroupMemoryRoomTest,
    ::testing::Values(CgroupCase{"V1",
                                 "5:devices:/\n4:memory:/jobs/one\n0::/\n",
                                 {{"memory/memory.limit_in_bytes", v1NoLimit},
                                  {"memory/jobs/one/memory.limit_in_bytes", "1000000\n"},
                                  {"memory/jobs/one/memory.usage_in_bytes", "400000\n"}},
                                 600000},
                      CgroupCase{"V1AmongOtherControllers",
                                 "4:cpu,memory:/jobs\n",
                                 {{"memory/jobs/memory.limit_in_bytes", "1000000\n"},
                                  {"memory/jobs/memory.usage_in_bytes", "400000\n"}},
                                 600000},
                      CgroupCase{"V1InactiveFileCacheCountsAsFree",
                                 "4:memory:/jobs\n",
                                 {{"memory/jobs/memory.limit_in_bytes", "1000000\n"},
                                  {"memory/jobs/memory.usage_in_bytes", "400000\n"},
                                  {"memory/jobs/memory.stat",
                                   "cache 300000\ntotal_inactive_file 100000\n"}},
                                 700000},
                      CgroupCase{"V2",
                                 "0::/user/app\n",
                                 {{"cgroup.controllers", "cpu memory pids\n"},
                                  {"user/app/memory.max", "1000000\n"},
                                  {"user/app/memory.current", "250000\n"},
                                  {"user/app/memory.stat", "anon 200000\ninactive_file 50000\n"}},
                                 800000},
                      CgroupCase{"V2LimitOnAnAncestor",
                                 "0::/user/app\n",
                                 {{"cgroup.controllers", "memory\n"},
                                  {"user/memory.max", "500000\n"},
                                  {"user/memory.current", "300000\n"},
                                  {"user/app/memory.max", "1000000\n"},
                                  {"user/app/memory.current", "100000\n"}},
                                 200000},
                      CgroupCase{"V1LimitOnAnAncestor",
                                 "4:memory:/a/b/c\n",
                                 {{"memory/a/memory.limit_in_bytes", "3000\n"},
                                  {"memory/a/memory.usage_in_bytes", "1000\n"},
                                  {"memory/a/b/c/memory.limit_in_bytes", v1NoLimit},
                                  {"memory/a/b/c/memory.usage_in_bytes", "900\n"}},
                                 2000},
                      CgroupCase{"V2NoLimit",
                                 "0::/user/app\n",
                                 {{"cgroup.controllers", "memory\n"},
                                  {"user/memory.max", "max\n"},
                                  {"user/app/memory.max", "max\n"},
                                  {"user/app/memory.current", "100000\n"}},
                                 std::nullopt},
                      CgroupCase{"V1NoLimit",
                                 "4:memory:/jobs\n",
                                 {{"memory/memory.limit_in_bytes", v1NoLimit},
                                  {"memory/jobs/memory.limit_in_bytes", v1NoLimit},
                                  {"memory/jobs/memory.usage_in_bytes", "400000\n"}},
                                 std::nullopt},
                      CgroupCase{"UnreadableFiles", "4:memory:/gone\n0::/gone\n", {}, std::nullopt},
                      CgroupCase{"UnreadableUsageLeavesTheLimit",
                                 "4:memory:/jobs\n",
                                 {{"memory/jobs/memory.limit_in_bytes", "1000000\n"}},
                                 1000000},
                      CgroupCase{"V2WithoutTheControllersFileIsNoHierarchy",
                                 "0::/user\n",
                                 {{"user/memory.max", "1000\n"}, {"user/memory.current", "10\n"}},
                                 std::nullopt},
                      CgroupCase{"LimitBelowUsage",
                                 "0::/user\n",
                                 {{"cgroup.controllers", "memory\n"},
                                  {"user/memory.max", "1000\n"},
                                  {"user/memory.current", "5000\n"}},
                                 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rowsmith
