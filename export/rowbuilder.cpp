#include "export/rowbuilder.h"

#include "core/exportprogress.h"
#include "core/pulse.h"
#include "export/rowsink.h"
#include "generators/columnobject.h"

#include <limits>
#include <vector>

namespace rowsmith {

namespace {

void sendExported(std::span<ColumnObject* const> columns) {
    for (ColumnObject* column : columns)
        column->exported();
}

// Hands text on to the sink in chunks of exactly chunkSize bytes; returns what is left over.
std::string_view writeFullChunks(RowSink& sink, std::string_view text, std::size_t chunkSize) {
    for (; text.size() >= chunkSize; text.remove_prefix(chunkSize))
        sink.write(text.substr(0, chunkSize));
    return text;
}

// The size of the whole text when every row is as long as the first; saturates instead of
// overflowing.
std::uint64_t estimateFromFirstRow(std::size_t rowBytes, std::size_t openingSize,
                                   std::int32_t rowCount, std::size_t closingSize) {
    const auto rows = static_cast<std::uint64_t>(rowCount);
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max() / 2;
    if (rowBytes > most / rows)
        return most;
    return openingSize + rowBytes * rows + closingSize;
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
    std::size_t chunkSize;
};

void fillRow(std::span<ColumnObject* const> columns, std::span<std::string> values) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        values[i] = columns[i]->getContent();
}

void reportProgress(const RowsToBuild& build, std::int32_t done) {
    if (build.progress && done % progressInterval == 0 &&
        !build.progress->rowsDone(done, build.rowCount))
        throw ExportCancelled();
    pulse();
}

// The opening and the first row, which tells the sink how large the whole text will be.
std::string buildFirstRow(const RowsToBuild& build) {
    std::vector<std::string> values(build.columns.size());
    fillRow(build.columns, values);
    std::string text(build.opening);
    build.appendRow(text, values);
    build.sink.expectBytes(estimateFromFirstRow(text.size() - build.opening.size(),
                                                build.opening.size(), build.rowCount,
                                                build.closing.size()));
    reportProgress(build, 1);
    return text;
}

// Every row after the first goes to the formatting thread while the generators make the next.
void buildAllRows(const RowsToBuild& build) {
    RowFormatter formatter(
        build.columns.size(), build.appendRow, buildFirstRow(build), build.chunkSize,
        [&build](std::string& chunk) { build.sink.take(chunk); }, &pulseNow);
    for (std::int32_t row = 1; row < build.rowCount; ++row) {
        fillRow(build.columns, formatter.rowValues());
        formatter.rowDone();
        reportProgress(build, row + 1);
    }
    formatter.finish(build.closing);
}

void buildWithoutRows(const RowsToBuild& build) {
    const std::string text = std::string(build.opening) + std::string(build.closing);
    const std::string_view rest = writeFullChunks(build.sink, text, build.chunkSize);
    if (!rest.empty())
        build.sink.write(rest);
}

} // namespace

void buildRows(std::span<ColumnObject* const> columns, std::int32_t rowCount,
               std::string_view opening, const RowAppender& appendRow, std::string_view closing,
               RowSink& sink, ExportProgress* progress, std::size_t chunkSize) {
    const RowsToBuild build{columns, rowCount, opening,  appendRow,
                            closing, sink,     progress, chunkSize};
    if (progress)
        progress->started(rowCount);
    try {
        if (rowCount > 0)
            buildAllRows(build);
        else
            buildWithoutRows(build);
    } catch (...) {
        sendExported(columns);
        throw;
    }
    sendExported(columns);
}

std::string heldText(const std::function<void(RowSink&)>& write) {
    std::string text;
    HeldTextSink<std::string> sink(text);
    write(sink);
    return text;
}

} // namespace rowsmith
