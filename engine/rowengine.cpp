#include "engine/rowengine.h"

#include "core/memorybudget.h"
#include "core/random.h"
#include "engine/rowsink.h"
#include "engine/threadstart.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace rowsmith {

namespace {

// A block whose text grows past this many chunks streams into the sink as it goes, so that a block
// of wide rows or huge values takes no more memory than that.
constexpr std::size_t blockTextChunks = 8;
// How long a waiting worker sleeps before it looks at the stop flag again.
constexpr std::chrono::milliseconds stopCheck{20};
// How much nicer than the rest of the program the workers run.
constexpr int workerNiceness = 5;
// Rows between two additions to the count of rows done.
constexpr std::int64_t rowsPerReport = 256;
// The most memory a quoted value takes per byte of the value: its copy in the scratch buffer and
// up to six bytes for it in the row (an XML "&quot;").
constexpr std::uint64_t quotedBytesPerByte = 7;
// Rows this small on every worker together cannot exhaust memory: they skip the memory check.
constexpr std::uint64_t memoryCheckFrom = std::uint64_t{1} << 20;

// A seed of its own for every block: splitmix64's output number block + 1 from the run's seed.
std::uint64_t blockSeed(std::uint64_t seed, std::int64_t block) {
    std::uint64_t state = seed + splitMix64Increment * static_cast<std::uint64_t>(block);
    return splitMix64(state);
}

// The format's text around the values of a row, joined where two pieces meet between two values:
// piece i goes before value i, and the last one after the last value, so that a row takes one
// append per value and one more.
std::vector<std::string> rowPieces(const RowFormat& format) {
    std::vector<std::string> pieces;
    std::string piece = format.rowStart;
    for (const std::string& valueStart : format.valueStarts) {
        piece += valueStart;
        pieces.push_back(std::move(piece));
        piece = format.valueEnd;
    }
    piece += format.rowEnd;
    pieces.push_back(std::move(piece));
    return pieces;
}

std::vector<char> quotedColumns(const BuildOrder& order) {
    std::vector<char> quoted;
    for (const ValueMaker* maker : order.makers)
        quoted.push_back(!maker->valuesArePlain(order.format.isPlainValue));
    return quoted;
}

// Gathers the text and hands it on to the sink in chunks of exactly chunkSize bytes. A text
// holding one full chunk and a short rest (the usual case) hands its own buffer over, so that a
// sink that keeps buffers copies nothing; a longer one, after a huge row, goes in copied slices.
class ChunkedText final {
public:
    ChunkedText(RowSink& sink, std::size_t chunkSize) : sink_(sink), chunkSize_(chunkSize) {
        text_.reserve(roomFor(chunkSize));
    }

    void append(std::string_view more) {
        text_.append(more);
        handOnFullChunks();
    }

    // Appends without handing anything on yet.
    void hold(std::string_view more) { text_.append(more); }

    void handOnTheRest() {
        handOnFullChunks();
        if (!text_.empty())
            sink_.write(text_);
        text_.clear();
    }

private:
    // Room for a chunk and the block that crosses its end.
    static std::size_t roomFor(std::size_t chunkSize) { return chunkSize + chunkSize / 2; }

    void handOnFullChunks() {
        if (text_.size() < chunkSize_)
            return;
        if (text_.size() - chunkSize_ < chunkSize_)
            return handOverOneChunk();
        std::size_t start = 0;
        for (; text_.size() - start >= chunkSize_; start += chunkSize_)
            sink_.write(std::string_view(text_).substr(start, chunkSize_));
        text_.erase(0, start);
    }

    void handOverOneChunk() {
        rest_.assign(text_, chunkSize_);
        text_.resize(chunkSize_);
        sink_.take(text_);
        if (text_.capacity() < roomFor(chunkSize_))
            text_.reserve(roomFor(chunkSize_));
        text_.assign(rest_);
    }

    RowSink& sink_;
    std::size_t chunkSize_;
    std::string text_;
    std::string rest_;
};

} // namespace

// Puts the blocks into the sink in row order. Every call that touches the sink holds the lock, so
// the text goes in one piece at a time, from whichever worker has the next one.
class RowEngine::Delivery final {
public:
    Delivery(const BuildOrder& order, std::int64_t blockCount, std::size_t window,
             const std::atomic<bool>& stop)
        : order_(order), blockCount_(blockCount), window_(static_cast<std::int64_t>(window)),
          stop_(stop), text_(order.sink, order.chunkSize), slots_(window), ready_(window, false) {
        // Held until the rows come, so that the sink learns the estimate before any chunk.
        text_.hold(order.format.opening);
    }

    // Waits until block index may be made: until fewer than the window's blocks are ahead of the
    // oldest one not handed on. False once the build stops.
    bool waitForRoom(std::int64_t index) {
        std::unique_lock lock(mutex_);
        return waitUntil(lock, [&] { return index < handedOn_ + window_; });
    }

    void expectBytes(std::uint64_t estimate) {
        const std::lock_guard lock(mutex_);
        order_.sink.expectBytes(estimate);
    }

    // For a block whose text grew past its limit: waits until it is the oldest block not handed on,
    // then hands on its text so far and empties it.
    void stream(std::int64_t index, std::string& text) {
        std::unique_lock lock(mutex_);
        if (!waitUntil(lock, [&] { return handedOn_ == index; }))
            throw ExportCancelled();
        text_.append(text);
        text.clear();
    }

    // The rest of a finished block's text: handed on now if it is the oldest block out, together
    // with the finished ones after it, else kept until then. text gets an empty buffer back. True
    // when this call ended the text: the caller then runs the order's finish.
    bool finished(std::int64_t index, std::string& text) {
        std::unique_lock lock(mutex_);
        const auto slot = static_cast<std::size_t>(index % window_);
        slots_[slot].swap(text);
        text.clear();
        ready_[slot] = true;
        while (!stop_.load(std::memory_order_relaxed) && ready_[first()]) {
            ready_[first()] = false;
            text_.append(slots_[first()]);
            ++handedOn_;
            changed_.notify_all();
        }
        return endOnceAllAreIn();
    }

    // Ends the text with the closing once every block is in; true when this call ended it.
    bool endOnceAllAreIn() {
        if (ended_ || handedOn_ != blockCount_ || stop_.load(std::memory_order_relaxed))
            return false;
        ended_ = true;
        text_.append(order_.format.closing);
        text_.handOnTheRest();
        return true;
    }

    bool endIfAllAreIn() {
        const std::lock_guard lock(mutex_);
        return endOnceAllAreIn();
    }

private:
    std::size_t first() const { return static_cast<std::size_t>(handedOn_ % window_); }

    template <class Ready> bool waitUntil(std::unique_lock<std::mutex>& lock, Ready ready) {
        while (!ready()) {
            if (stop_.load(std::memory_order_relaxed))
                return false;
            changed_.wait_for(lock, stopCheck);
        }
        return true;
    }

    const BuildOrder& order_;
    const std::int64_t blockCount_;
    const std::int64_t window_;
    const std::atomic<bool>& stop_;
    std::mutex mutex_;
    std::condition_variable changed_;
    ChunkedText text_;
    std::vector<std::string> slots_;
    std::vector<bool> ready_;
    std::int64_t handedOn_ = 0;
    bool ended_ = false;
};

RowEngine::RowEngine(const BuildOrder& order, BuildShape shape)
    : order_(order), pieces_(rowPieces(order.format)), quoted_(quotedColumns(order)), shape_(shape),
      blockCount_(order.rowCount <= 0 ? 0 : (order.rowCount - 1) / shape.blockRows + 1) {
    const unsigned wanted = shape.workers > 0 ? shape.workers : std::thread::hardware_concurrency();
    const unsigned workers = workersThatFit(std::max(1u, wanted));
    makeSettledValues(workers);
    delivery_ = std::make_unique<Delivery>(order_, blockCount_, 2 * std::size_t{workers}, stop_);
    order_.sink.watchStop(stop_);
    startWorkers(workers);
}

// The most bytes one row can take while it is made: every value at its widest, a quoted one with
// its copy and every byte quoted at the most, and the format's text around them.
std::uint64_t RowEngine::widestRowBytes() const {
    std::uint64_t bytes = 0;
    for (const std::string& piece : pieces_)
        bytes += piece.size();
    for (std::size_t i = 0; i < order_.makers.size(); ++i)
        bytes += order_.makers[i]->widestValueBytes() * (quoted_[i] ? quotedBytesPerByte : 1);
    return bytes;
}

// Every worker may hold a row at its widest at once: as many workers as the available memory
// holds such rows for, at most wanted; all of them where the available memory is unknown.
unsigned RowEngine::workersThatFit(unsigned wanted) const {
    const std::uint64_t row = widestRowBytes();
    if (row < memoryCheckFrom / wanted)
        return wanted;
    const std::optional<std::uint64_t> available = availableMemoryBytes();
    if (!available)
        return wanted;
    const std::uint64_t rows = *available / row;
    if (rows == 0)
        throw std::bad_alloc();
    return static_cast<unsigned>(std::min<std::uint64_t>(wanted, rows));
}

// Asks every maker whether it has settled values, then those that have for theirs, once per
// worker, before any worker runs.
void RowEngine::makeSettledValues(unsigned workers) {
    if (order_.rowCount <= 0)
        return;
    for (std::size_t i = 0; i < order_.makers.size(); ++i) {
        if (order_.makers[i]->settledValues({shape_.seed, i, 0}))
            settledColumns_.push_back(i);
    }
    if (settledColumns_.empty())
        return;
    const std::uint64_t values =
        static_cast<std::uint64_t>(order_.rowCount) * settledColumns_.size();
    settled_.resize(workers);
    for (Settled& settled : settled_) {
        settled.resize(order_.makers.size());
        for (const std::size_t i : settledColumns_)
            settled[i] = order_.makers[i]->settledValues({shape_.seed, i, values});
    }
}

// Fewer workers than wanted make the same text, since every block has a random source of its own;
// the workers that did start are kept when the system starts no more.
void RowEngine::startWorkers(unsigned wanted) {
    running_ = wanted;
    workers_.reserve(wanted);
    try {
        for (unsigned i = 0; i < wanted; ++i)
            workers_.push_back(startThread([this, i] { work(i); }));
    } catch (...) {
        {
            const std::lock_guard lock(mutex_);
            running_ -= wanted - static_cast<unsigned>(workers_.size());
        }
        ended_.notify_all();
        if (workers_.empty())
            throw ThreadsUnavailable();
    }
    started_ = static_cast<unsigned>(workers_.size());
}

RowEngine::~RowEngine() {
    cancel();
    for (auto& worker : workers_) {
        if (worker.joinable())
            worker.join();
    }
}

bool RowEngine::waitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, timeout, [this] { return running_ == 0; });
}

std::int32_t RowEngine::rowsDone() const {
    return rowsDone_.load(std::memory_order_relaxed);
}

void RowEngine::cancel() {
    fail(std::make_exception_ptr(ExportCancelled()));
}

void RowEngine::join() {
    for (auto& worker : workers_)
        worker.join();
    workers_.clear();
    if (failure_)
        std::rethrow_exception(failure_);
}

// Keeps the first failure and stops every worker.
void RowEngine::fail(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    if (!failure_)
        failure_ = std::move(failure);
    stop_.store(true);
}

void RowEngine::whenEnded(std::function<void()> ended) {
    std::unique_lock lock(mutex_);
    if (running_ > 0)
        return void(whenEnded_ = std::move(ended));
    lock.unlock();
    ended();
}

// The last worker calls whenEnded_ under the lock, so that a waiting thread that sees the build
// ended knows that the call is over.
void RowEngine::workerEnded() {
    {
        const std::lock_guard lock(mutex_);
        if (--running_ == 0 && whenEnded_)
            whenEnded_();
    }
    ended_.notify_all();
}

void RowEngine::work(unsigned worker) {
    // Below the GUI thread, so that its event loop runs whenever it has something to do, also
    // while the workers keep every core busy.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), workerNiceness);
    try {
        std::string text;
        std::string scratch;
        Settled none;
        Settled& settled = settled_.empty() ? none : settled_[worker];
        for (;;) {
            const std::int64_t index = nextBlock_.fetch_add(1);
            if (index >= blockCount_ || !delivery_->waitForRoom(index))
                break;
            SystemRandomSource random(blockSeed(shape_.seed, index));
            if (!settled.empty())
                settleBlock(index, settled);
            makeBlock(index, text, random, scratch, settled);
            if (delivery_->finished(index, text))
                return finishAndEnd();
        }
        if (stop_.load())
            throw ExportCancelled();
        if (delivery_->endIfAllAreIn())
            return finishAndEnd();
    } catch (...) {
        fail(std::current_exception());
    }
    workerEnded();
}

// Runs the order's finish (a file's commit, say) on the worker that ended the text, outside any
// lock of the build, then ends the worker.
void RowEngine::finishAndEnd() {
    try {
        if (order_.finish)
            order_.finish();
    } catch (...) {
        fail(std::current_exception());
    }
    workerEnded();
}

// Prepares the block's settled values, waits for its turn, settles them column after column and
// hands the turn on to the next block. A failure keeps the turn: the build stops anyway.
void RowEngine::settleBlock(std::int64_t index, Settled& settled) {
    const std::int64_t first = index * shape_.blockRows;
    const std::int64_t end = std::min<std::int64_t>(first + shape_.blockRows, order_.rowCount);
    for (const std::size_t i : settledColumns_)
        settled[i]->prepare(first, end);
    waitForTurn(index);
    for (const std::size_t i : settledColumns_) {
        if (stop_.load(std::memory_order_relaxed))
            throw ExportCancelled();
        settled[i]->settle(stop_);
    }
    {
        const std::lock_guard lock(turnMutex_);
        settledBlocks_ = index + 1;
    }
    turnChanged_.notify_all();
}

void RowEngine::waitForTurn(std::int64_t index) {
    std::unique_lock lock(turnMutex_);
    while (settledBlocks_ != index) {
        if (stop_.load(std::memory_order_relaxed))
            throw ExportCancelled();
        turnChanged_.wait_for(lock, stopCheck);
    }
}

void RowEngine::makeBlock(std::int64_t index, std::string& text, RandomSource& random,
                          std::string& scratch, const Settled& settled) {
    const std::int64_t first = index * shape_.blockRows;
    const std::int64_t end = std::min<std::int64_t>(first + shape_.blockRows, order_.rowCount);
    const MakeContext context{random, stop_};
    std::vector<std::size_t> firstValueSizes;
    for (std::int64_t row = first; row < end; ++row) {
        if (stop_.load(std::memory_order_relaxed))
            throw ExportCancelled();
        if (row == 0) {
            makeRow(text, row, context, scratch, settled, &firstValueSizes);
            delivery_->expectBytes(estimateFromFirstRow(text.size(), firstValueSizes));
        } else {
            makeRow(text, row, context, scratch, settled, nullptr);
        }
        if (text.size() >= blockTextChunks * order_.chunkSize)
            delivery_->stream(index, text);
        if ((row + 1 - first) % rowsPerReport == 0)
            rowsDone_.fetch_add(static_cast<std::int32_t>(rowsPerReport),
                                std::memory_order_relaxed);
    }
    rowsDone_.fetch_add(static_cast<std::int32_t>((end - first) % rowsPerReport),
                        std::memory_order_relaxed);
}

void RowEngine::makeRow(std::string& out, std::int64_t row, const MakeContext& context,
                        std::string& scratch, const Settled& settled,
                        std::vector<std::size_t>* valueSizes) const {
    for (std::size_t i = 0; i < order_.makers.size(); ++i) {
        out += pieces_[i];
        const std::size_t from = out.size();
        if (const SettledValues* own = settled.empty() ? nullptr : settled[i].get())
            own->append(out, row);
        else
            order_.makers[i]->append(out, row, context);
        if (quoted_[i])
            order_.format.quoteValue(out, from, scratch);
        if (valueSizes)
            valueSizes->push_back(out.size() - from);
    }
    out += pieces_.back();
}

// The size of the whole text when every row is as long as the first, with every value of known
// widest width at that width; saturates instead of overflowing.
std::uint64_t RowEngine::estimateFromFirstRow(std::size_t rowSize,
                                              const std::vector<std::size_t>& valueSizes) const {
    std::uint64_t rowBytes = rowSize;
    for (std::size_t i = 0; i < valueSizes.size(); ++i) {
        const std::size_t widest = order_.makers[i]->widestWidth(order_.rowCount);
        rowBytes += std::max(widest, valueSizes[i]) - valueSizes[i];
    }
    const auto rows = static_cast<std::uint64_t>(order_.rowCount);
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max() / 2;
    if (rowBytes > most / rows)
        return most;
    return order_.format.opening.size() + rowBytes * rows + order_.format.closing.size();
}

} // namespace rowsmith
