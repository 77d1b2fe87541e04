#pragma once

// Turns rows of values into the text of an export on a thread of its own, so that the thread
// that drives the generators spends its time on them alone. Plain work: the thread touches no
// widget, no generator and no sink.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace rowsmith {

using RowAppender = std::function<void(std::string& out, std::span<const std::string> values)>;

// The caller fills the values of one row after the other (rowValues, then rowDone); they travel
// to the formatting thread in batches, which appends each row with appendRow after the text
// begun with startText. The text comes back in chunks of exactly chunkSize bytes, in order, the
// last one shorter: every chunk that is ready is handed to takeChunk on the caller's thread,
// whenever the caller waits for a batch and in finish. While the caller waits, it calls waiting()
// every few dozen milliseconds, which may throw to end the wait. What the formatting thread
// throws (std::bad_alloc) is thrown again to the caller. The destructor stops the thread.
class RowFormatter final {
public:
    using ChunkTaker = std::function<void(std::string& chunk)>;

    RowFormatter(std::size_t columns, RowAppender appendRow, std::string startText,
                 std::size_t chunkSize, ChunkTaker takeChunk, std::function<void()> waiting);
    ~RowFormatter();
    RowFormatter(const RowFormatter&) = delete;
    RowFormatter& operator=(const RowFormatter&) = delete;

    // The value slots of the next row, one per column; they may hold an earlier row's values.
    std::span<std::string> rowValues() {
        return {filling_->values.data() + filling_->rows * columns_, columns_};
    }
    // The row whose values were just filled in is complete.
    void rowDone();
    // Appends closing after the last row and hands every remaining chunk to takeChunk.
    void finish(std::string_view closing);

private:
    struct Batch {
        std::vector<std::string> values;
        std::size_t rows = 0;
        std::size_t bytes = 0; // of its values, to keep batches of huge values short
    };

    void submit();
    void deliverChunks(std::unique_lock<std::mutex>& lock);
    void waitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready);
    void run();
    void format(Batch& batch);
    void cutChunks();
    void putChunk(std::string chunk);
    void rethrowFailure();

    const std::size_t columns_;
    const std::size_t batchRows_;
    const RowAppender appendRow_;
    const std::size_t chunkSize_;
    const ChunkTaker takeChunk_;
    const std::function<void()> waiting_;

    // Only the formatting thread touches text_.
    std::string text_;

    std::vector<Batch> batches_;
    Batch* filling_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch*> free_;
    std::deque<Batch*> full_;
    std::deque<std::string> chunks_;
    std::vector<std::string> spareChunks_;
    std::string closing_;
    bool closed_ = false;   // no more batches come
    bool finished_ = false; // every chunk is cut
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace rowsmith
