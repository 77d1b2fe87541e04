// The formatting thread of an export: rows in many batches come back as exact chunks in order,
// failures on either side end the export without a hang.
#include "export/rowformatter.h"

#include <atomic>
#include <future>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

// Joins the values of a row with '|' and ends it with a line break.
void appendJoined(std::string& out, std::span<const std::string> values) {
    for (const std::string& value : values) {
        out += value;
        out += '|';
    }
    out += '\n';
}

struct BuildCase {
    std::size_t columns;
    std::size_t rows;
    std::size_t chunkSize;
    std::size_t hugeValueEvery; // 0: none; else every such row has a value over a megabyte
};

// The value of a column in a row: short, growing, and now and then huge.
std::string valueOf(const BuildCase& build, std::size_t row, std::size_t column) {
    if (build.hugeValueEvery != 0 && row % build.hugeValueEvery == 0 && column == 0)
        return std::string((std::size_t{1} << 20) + row, static_cast<char>('a' + row % 26));
    return std::to_string(row) + ':' + std::to_string(column) + std::string(row % 5, 'x');
}

class RowFormatterBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(RowFormatterBuild, RowsOfManyBatchesComeBackAsExactChunksOfTheWholeText) {
    const BuildCase build = GetParam();
    std::string expected = "<start>";
    std::vector<std::string> chunks;
    {
        RowFormatter formatter(
            build.columns, appendJoined, expected, build.chunkSize,
            [&chunks](std::string& chunk) { chunks.push_back(chunk); }, [] {});
        std::vector<std::string> row(build.columns);
        for (std::size_t r = 0; r < build.rows; ++r) {
            const std::span<std::string> slots = formatter.rowValues();
            ASSERT_EQ(slots.size(), build.columns);
            for (std::size_t c = 0; c < build.columns; ++c)
                row[c] = slots[c] = valueOf(build, r, c);
            formatter.rowDone();
            appendJoined(expected, row);
        }
        formatter.finish("<end>");
    }
    expected += "<end>";

    std::string joined;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (i + 1 < chunks.size()) {
            ASSERT_EQ(chunks[i].size(), build.chunkSize) << "chunk " << i;
        }
        joined += chunks[i];
    }
    ASSERT_FALSE(chunks.empty());
    EXPECT_LE(chunks.back().size(), build.chunkSize);
    EXPECT_EQ(joined.size(), expected.size());
    EXPECT_TRUE(joined == expected);
}

INSTANTIATE_TEST_SUITE_P(
    BatchesAndChunks, RowFormatterBuild,
    ::testing::Values(BuildCase{1, 0, 5, 0},             // the start and the end only
                      BuildCase{3, 5000, 7, 0},          // several batches, chunks inside values
                      BuildCase{255, 300, 4096, 0},      // a few rows per batch
                      BuildCase{2, 40, 65536, 7},        // huge values travel alone
                      BuildCase{7, 20000, 1 << 20, 0})); // chunks larger than a batch

TEST(RowFormatter, AFailureOfTheFormattingThreadReachesTheCaller) {
    std::atomic<int> formatted = 0;
    const auto failOnTheTenthRow = [&formatted](std::string& out, std::span<const std::string>) {
        if (++formatted == 10)
            throw std::bad_alloc();
        out += "row\n";
    };
    const auto build = [&] {
        RowFormatter formatter(
            1, failOnTheTenthRow, "", 4, [](std::string&) {}, [] {});
        for (int row = 0; row < 100000; ++row) {
            formatter.rowValues()[0] = "v";
            formatter.rowDone();
        }
        formatter.finish("");
    };
    EXPECT_THROW(build(), std::bad_alloc);
}

// A target that fails, or a cancel while the caller waits for the formatting thread, ends the
// build at once; the formatting thread, blocked on a full queue or busy, stops too.
TEST(RowFormatter, AFailingTargetEndsTheBuildWithItsOwnError) {
    const auto build = [] {
        int taken = 0;
        RowFormatter formatter(
            1, appendJoined, "", 16,
            [&taken](std::string&) {
                if (++taken == 3)
                    throw std::runtime_error("disk full");
            },
            [] {});
        for (int row = 0; row < 100000; ++row) {
            formatter.rowValues()[0] = "value";
            formatter.rowDone();
        }
        formatter.finish("");
    };
    EXPECT_THROW(build(), std::runtime_error);
}

struct Cancelled {};

TEST(RowFormatter, ACancelWhileTheFormattingThreadIsBusyStopsBoth) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const auto slowRow = [released](std::string& out, std::span<const std::string>) {
        released.wait();
        out += "row\n";
    };
    std::atomic<int> waits = 0;
    const auto build = [&] {
        RowFormatter formatter(
            1, slowRow, "", 4096, [](std::string&) {},
            [&waits] {
                if (++waits == 3)
                    throw Cancelled();
            });
        for (int row = 0; row < 100000; ++row) {
            formatter.rowValues()[0] = "v";
            formatter.rowDone();
        }
        formatter.finish("");
    };
    // The formatting thread holds its first batch until the caller has given up.
    std::thread releaser([&] {
        while (waits < 3)
            std::this_thread::yield();
        release.set_value();
    });
    EXPECT_THROW(build(), Cancelled);
    releaser.join();
    EXPECT_EQ(waits, 3);
}

} // namespace
} // namespace rowsmith
