#include "export/rowformatter.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>
#include <utility>

namespace rowsmith {

namespace {

// A batch holds about this many values: few handovers, and still warm in the cache when the
// formatting thread reads them.
constexpr std::size_t valuesPerBatch = 8192;
constexpr std::size_t mostRowsPerBatch = 1024;
// A batch goes as soon as its values hold this many bytes, so that huge values travel alone.
constexpr std::size_t mostBytesPerBatch = std::size_t{1} << 20;
// Chunks cut but not yet taken; the formatting thread waits while there are this many.
constexpr std::size_t mostReadyChunks = 2;
// A formatted value whose buffer is larger than this gives it back at once instead of keeping
// it for the next row.
constexpr std::size_t mostKeptValueCapacity = std::size_t{64} << 10;

constexpr auto waitStep = std::chrono::milliseconds(20);

std::size_t rowsPerBatch(std::size_t columns) {
    return std::clamp<std::size_t>(valuesPerBatch / std::max<std::size_t>(columns, 1), 1,
                                   mostRowsPerBatch);
}

} // namespace

RowFormatter::RowFormatter(std::size_t columns, RowAppender appendRow, std::string startText,
                           std::size_t chunkSize, ChunkTaker takeChunk,
                           std::function<void()> waiting)
    : columns_(columns), batchRows_(rowsPerBatch(columns)), appendRow_(std::move(appendRow)),
      chunkSize_(std::max<std::size_t>(chunkSize, 1)), takeChunk_(std::move(takeChunk)),
      waiting_(std::move(waiting)), text_(std::move(startText)), batches_(2) {
    for (Batch& batch : batches_)
        batch.values.resize(batchRows_ * columns_);
    filling_ = &batches_[0];
    free_.push_back(&batches_[1]);
    try {
        thread_ = std::thread(&RowFormatter::run, this);
    } catch (const std::system_error&) {
        // The system is out of threads: as short of resources as of memory.
        throw std::bad_alloc();
    }
}

RowFormatter::~RowFormatter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void RowFormatter::rowDone() {
    Batch& batch = *filling_;
    for (const std::string& value : rowValues())
        batch.bytes += value.size();
    ++batch.rows;
    if (batch.rows == batchRows_ || batch.bytes >= mostBytesPerBatch)
        submit();
}

// Hands the batch being filled over and takes a free one, waiting for it if need be.
void RowFormatter::submit() {
    std::unique_lock lock(mutex_);
    full_.push_back(filling_);
    changed_.notify_all();
    waitFor(lock, [this] { return !free_.empty(); });
    filling_ = free_.front();
    free_.pop_front();
    filling_->rows = 0;
    filling_->bytes = 0;
}

void RowFormatter::finish(std::string_view closing) {
    std::unique_lock lock(mutex_);
    if (filling_->rows > 0)
        full_.push_back(filling_);
    closing_ = closing;
    closed_ = true;
    changed_.notify_all();
    waitFor(lock, [this] { return finished_ && chunks_.empty(); });
}

// Waits until ready() holds, handing chunks to the caller and calling waiting() meanwhile.
void RowFormatter::waitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready) {
    for (;;) {
        deliverChunks(lock);
        rethrowFailure();
        if (ready())
            return;
        if (chunks_.empty() && changed_.wait_for(lock, waitStep) == std::cv_status::timeout) {
            lock.unlock();
            waiting_();
            lock.lock();
        }
    }
}

// Hands every ready chunk to takeChunk with the lock released, and keeps its buffer for reuse.
void RowFormatter::deliverChunks(std::unique_lock<std::mutex>& lock) {
    while (!chunks_.empty()) {
        std::string chunk = std::move(chunks_.front());
        chunks_.pop_front();
        changed_.notify_all();
        lock.unlock();
        takeChunk_(chunk);
        lock.lock();
        chunk.clear();
        spareChunks_.push_back(std::move(chunk));
    }
}

void RowFormatter::rethrowFailure() {
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void RowFormatter::run() {
    try {
        for (;;) {
            Batch* batch = nullptr;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || !full_.empty() || closed_; });
                if (stopping_)
                    return;
                if (full_.empty()) {
                    text_.append(closing_);
                    break;
                }
                batch = full_.front();
                full_.pop_front();
            }
            format(*batch);
            const std::lock_guard lock(mutex_);
            free_.push_back(batch);
            changed_.notify_all();
        }
        cutChunks();
        if (!text_.empty())
            putChunk(std::move(text_));
        const std::lock_guard lock(mutex_);
        finished_ = true;
    } catch (...) {
        const std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
    }
    changed_.notify_all();
}

void RowFormatter::format(Batch& batch) {
    for (std::size_t row = 0; row < batch.rows; ++row) {
        const std::span<std::string> values(batch.values.data() + row * columns_, columns_);
        appendRow_(text_, values);
        cutChunks();
        for (std::string& value : values) {
            if (value.capacity() > mostKeptValueCapacity)
                std::string().swap(value);
        }
    }
}

// Moves every full chunk at the front of the text into the queue of ready chunks.
void RowFormatter::cutChunks() {
    if (text_.size() < chunkSize_)
        return;
    std::size_t start = 0;
    for (; text_.size() - start >= chunkSize_; start += chunkSize_) {
        std::string chunk;
        {
            const std::lock_guard lock(mutex_);
            if (!spareChunks_.empty()) {
                chunk = std::move(spareChunks_.back());
                spareChunks_.pop_back();
            }
        }
        chunk.assign(text_, start, chunkSize_);
        putChunk(std::move(chunk));
    }
    text_.erase(0, start);
}

// Queues a chunk for the caller, waiting while too many are queued.
void RowFormatter::putChunk(std::string chunk) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || chunks_.size() < mostReadyChunks; });
    if (stopping_)
        return;
    chunks_.push_back(std::move(chunk));
    changed_.notify_all();
}

} // namespace rowsmith
