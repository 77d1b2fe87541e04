#pragma once

// The row engine: the rows of one export, made on worker threads, in blocks.
//
// The rows are cut into blocks of a fixed number of rows. Each worker claims the next block, makes
// its rows into a buffer of its own with a random source of the block's own (seeded from the run's
// seed and the block's number), and hands the buffer over; the blocks reach the sink in row order,
// through one thread at a time. A block that grows past a few chunks waits until it is the oldest
// one still out and then streams into the sink as it goes, so a few blocks in flight are all the
// memory an export needs. Workers stop at the next row, or inside a long value, once the build is
// cancelled or one of them has failed; the first failure is what the build ends with.
//
// The values of makers whose values depend on the ones before them (ValueMaker::settledValues:
// unique usernames) are settled before the rest of a block is made: each worker prepares them for
// its block, then settles them when it is the block's turn, the blocks one after the other in
// block order, and hands the turn on; the workers make the rest of their blocks' text meanwhile.
// So those values, too, are the same for any number of workers.

#include "core/exportprogress.h"
#include "core/rowformat.h"
#include "core/valuemaker.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace rowsmith {

class RandomSource;
class RowSink;

// How a build is cut up and seeded: workers 0 starts one per core.
struct BuildShape {
    unsigned workers;
    std::int32_t blockRows;
    std::uint64_t seed;
};

// The size of the chunks the text goes to its sink in: large enough that handing one on costs
// nothing, small enough that the few in flight stay in the processor's caches, beside what the
// value makers read (the username registry above all), and keep memory flat.
inline constexpr std::size_t defaultChunkSize = std::size_t{512} << 10;

// What one build makes and where it goes.
struct BuildOrder {
    std::span<const ValueMaker* const> makers;
    std::int32_t rowCount;
    const RowFormat& format;
    RowSink& sink;
    // Called once the whole text is in the sink, on the thread that handed on its end, outside
    // every lock of the build.
    std::function<void()> finish;
    std::size_t chunkSize = defaultChunkSize;
};

class RowEngine final : public RunningBuild {
public:
    // Starts the workers: as many of the shape's as start and as have room for their widest row
    // in the available memory. Throws std::bad_alloc when not even one has that room or a maker
    // cannot make room for its settled values, and ThreadsUnavailable when not one starts; either
    // before the sink gets any byte.
    RowEngine(const BuildOrder& order, BuildShape shape);
    // Stops the workers and waits for them.
    ~RowEngine() override;
    RowEngine(const RowEngine&) = delete;
    RowEngine& operator=(const RowEngine&) = delete;

    bool waitFor(std::chrono::milliseconds timeout) override;
    std::int32_t rowsDone() const override;
    void cancel() override;
    void whenEnded(std::function<void()> ended) override;
    // How many workers make the rows.
    unsigned workers() const { return started_; }
    // Waits for the workers to end; throws what the build failed with, ExportCancelled when it
    // was cancelled.
    void join();

private:
    class Delivery;
    // A worker's settled values, one per column: none for a column whose maker has none; empty
    // when no maker of the build has any.
    using Settled = std::vector<std::unique_ptr<SettledValues>>;

    std::uint64_t widestRowBytes() const;
    unsigned workersThatFit(unsigned wanted) const;
    void makeSettledValues(unsigned workers);
    void startWorkers(unsigned wanted);
    void work(unsigned worker);
    void finishAndEnd();
    void settleBlock(std::int64_t index, Settled& settled);
    void waitForTurn(std::int64_t index);
    void makeBlock(std::int64_t index, std::string& text, RandomSource& random,
                   std::string& scratch, const Settled& settled);
    void makeRow(std::string& out, std::int64_t row, const MakeContext& context,
                 std::string& scratch, const Settled& settled,
                 std::vector<std::size_t>* valueSizes) const;
    std::uint64_t estimateFromFirstRow(std::size_t rowSize,
                                       const std::vector<std::size_t>& valueSizes) const;
    void fail(std::exception_ptr failure);
    void workerEnded();

    BuildOrder order_;
    // The format's text before each value, and after the last.
    std::vector<std::string> pieces_;
    // One per column: whether its values go through the format's quoting, which those of makers
    // whose values are all plain skip.
    std::vector<char> quoted_;
    BuildShape shape_;
    std::int64_t blockCount_;
    std::atomic<bool> stop_{false};
    std::atomic<std::int64_t> nextBlock_{0};
    std::atomic<std::int32_t> rowsDone_{0};
    std::unique_ptr<Delivery> delivery_;
    // The columns with settled values, and each worker's.
    std::vector<std::size_t> settledColumns_;
    std::vector<Settled> settled_;
    // The turn to settle values: the number of blocks whose values are settled.
    std::mutex turnMutex_;
    std::condition_variable turnChanged_;
    std::int64_t settledBlocks_ = 0;

    std::mutex mutex_;
    std::condition_variable ended_;
    unsigned running_ = 0;
    std::function<void()> whenEnded_;
    std::exception_ptr failure_;
    std::vector<std::thread> workers_;
    unsigned started_ = 0;
};

} // namespace rowsmith
