// Huge-page advice for large texts, and what it must not break: a held text that outgrows its
// estimate is moved to its larger room, not copied, so that it is never held twice.
#include "core/memorybudget.h"
#include "export/rowsink.h"

#include <cstdlib>
#include <string>
#include <sys/resource.h>

#include <QByteArray>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

constexpr std::size_t mebibyte = std::size_t{1} << 20;

double peakResidentMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct BlockCase {
    std::size_t size;
    std::size_t offset; // where the advised block starts inside the allocation
};

class HugePageAdvice : public ::testing::TestWithParam<BlockCase> {};

// Advice for part of a mapping would split it in two or three.
TEST_P(HugePageAdvice, LeavesALargeBlockInOneMapping) {
    const BlockCase block = GetParam();
    void* allocation = std::malloc(block.size + block.offset);
    ASSERT_NE(allocation, nullptr);
    char* begin = static_cast<char*>(allocation) + block.offset;
    adviseHugePages(begin, block.size);

    const MemoryMapping mapping = mappingHolding(begin);
    EXPECT_LE(mapping.begin, reinterpret_cast<std::uintptr_t>(begin));
    EXPECT_GE(mapping.end, reinterpret_cast<std::uintptr_t>(begin + block.size));
    std::free(allocation);
}

INSTANTIATE_TEST_SUITE_P(Blocks, HugePageAdvice,
                         ::testing::Values(BlockCase{64 * mebibyte, 0},
                                           BlockCase{64 * mebibyte, 24},
                                           BlockCase{5 * mebibyte + 4095, 40}));

TEST(HeldTextGrowth, PastItsEstimateIsMovedNotCopied) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator copies every growth";
#else
    constexpr std::size_t estimate = 96 * mebibyte;
    constexpr std::size_t written = 160 * mebibyte;
    const double before = peakResidentMebibytes();
    QByteArray text;
    HeldTextSink<QByteArray> sink(text);
    sink.expectBytes(estimate);
    const std::string chunk(4 * mebibyte, 'x');
    for (std::size_t done = 0; done < written; done += chunk.size())
        sink.write(chunk);

    ASSERT_EQ(static_cast<std::size_t>(text.size()), written);
    // A copy would hold the old room and the new one at once: about 280 MiB.
    EXPECT_LT(peakResidentMebibytes() - before, 1.25 * written / mebibyte);
#endif
}

} // namespace
} // namespace rowsmith
