#include "export/rowbuilder.h"

#include "core/exportprogress.h"
#include "core/pulse.h"
#include "export/rowsink.h"
#include "generators/columnobject.h"
#include "generators/countergenerators.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace rowsmith {

namespace {

void sendExported(std::span<ColumnObject* const> columns) {
    for (ColumnObject* column : columns)
        column->exported();
}

// Gathers the text and hands it on to the sink in chunks of exactly chunkSize bytes. A text
// holding one full chunk and a short rest (the usual case) hands its own buffer over, so that a
// sink that keeps buffers copies nothing; a longer one, after a huge row, goes in copied slices.
class ChunkedText final {
public:
    ChunkedText(RowSink& sink, std::size_t chunkSize) : sink_(sink), chunkSize_(chunkSize) {
        text_.reserve(roomFor(chunkSize));
    }

    std::string& text() { return text_; }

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

    void handOnTheRest() {
        handOnFullChunks();
        if (!text_.empty())
            sink_.write(text_);
        text_.clear();
    }

private:
    // Room for a chunk and the row that crosses its end.
    static std::size_t roomFor(std::size_t chunkSize) { return chunkSize + chunkSize / 8; }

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

// The size of the whole text when every row is as long as the first (grown by its counters);
// saturates instead of overflowing.
std::uint64_t estimateFromFirstRow(std::size_t openingAndRow, std::size_t openingSize,
                                   std::int32_t rowCount, std::size_t closingSize) {
    const std::uint64_t rowBytes = openingAndRow - openingSize;
    const auto rows = static_cast<std::uint64_t>(rowCount);
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max() / 2;
    if (rowBytes > most / rows)
        return most;
    return openingSize + rowBytes * rows + closingSize;
}

// How many bytes a row can grow beyond the first through its counters, which widen towards the
// last row or, wrapping around, at the smallest value.
std::size_t counterGrowth(std::span<ColumnObject* const> columns,
                          const std::vector<std::string>& firstValues, std::int32_t rowCount) {
    std::size_t growth = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::size_t widest = widestValueWidth(*columns[i], rowCount);
        growth += std::max(widest, firstValues[i].size()) - firstValues[i].size();
    }
    return growth;
}

// One build's inputs, as buildRows gets them.
struct RowsToBuild {
    std::span<ColumnObject* const> columns;
    std::int32_t rowCount;
    std::string_view opening;
    const RowAppender& appendRow;
    std::string_view closing;
    RowSink& sink;
    ExportProgress* progress;
};

void buildAllRows(const RowsToBuild& build, ChunkedText& text) {
    std::vector<std::string> values(build.columns.size());
    for (std::int32_t row = 0; row < build.rowCount; ++row) {
        for (std::size_t i = 0; i < build.columns.size(); ++i)
            values[i] = build.columns[i]->getContent();
        build.appendRow(text.text(), values);
        if (row == 0)
            build.sink.expectBytes(estimateFromFirstRow(
                text.text().size() + counterGrowth(build.columns, values, build.rowCount),
                build.opening.size(), build.rowCount, build.closing.size()));
        text.handOnFullChunks();
        const std::int32_t done = row + 1;
        if (build.progress && done % progressInterval == 0 &&
            !build.progress->rowsDone(done, build.rowCount))
            throw ExportCancelled();
        pulse();
    }
}

} // namespace

void buildRows(std::span<ColumnObject* const> columns, std::int32_t rowCount,
               std::string_view opening, const RowAppender& appendRow, std::string_view closing,
               RowSink& sink, ExportProgress* progress, std::size_t chunkSize) {
    ChunkedText text(sink, chunkSize);
    text.text().append(opening);
    if (progress)
        progress->started(rowCount);
    try {
        buildAllRows({columns, rowCount, opening, appendRow, closing, sink, progress}, text);
    } catch (...) {
        sendExported(columns);
        throw;
    }
    sendExported(columns);
    text.text().append(closing);
    text.handOnTheRest();
}

std::string heldText(const std::function<void(RowSink&)>& write) {
    std::string text;
    HeldTextSink<std::string> sink(text);
    write(sink);
    return text;
}

} // namespace rowsmith
