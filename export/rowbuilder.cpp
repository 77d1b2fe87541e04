/*
 * Drives one export: the columns' value makers are made on the calling thread, the row engine
 * builds the text from them while progress waits, and every column is told it was exported whether
 * building ends normally or throws. heldText gathers what a writer puts into a sink as one string.
 */
#include "export/rowbuilder.h"

#include "core/exportprogress.h"
#include "export/rowsink.h"
#include "generators/columnobject.h"

#include <vector>

namespace rowsmith {

namespace {

void sendExported(std::span<ColumnObject* const> columns) {
    for (ColumnObject* column : columns)
        column->exported();
}

// The makers of an export, made on this thread: the columns ask for their word lists now, in
// column order, and not at all when there is no row to make.
std::vector<ValueMakerPtr> makersOf(std::span<ColumnObject* const> columns, std::int32_t rowCount) {
    std::vector<ValueMakerPtr> makers;
    if (rowCount <= 0)
        return makers;
    for (ColumnObject* column : columns)
        makers.push_back(column->valueMaker());
    return makers;
}

void build(std::span<ColumnObject* const> columns, std::int32_t rowCount, const RowFormat& format,
           RowSink& sink, ExportProgress* progress, const std::function<void()>& finish,
           std::size_t chunkSize) {
    // owned keeps the makers alive for the whole build, while the engine is handed only raw
    // pointers to them.
    const std::vector<ValueMakerPtr> owned = makersOf(columns, rowCount);
    std::vector<const ValueMaker*> makers;
    for (const ValueMakerPtr& maker : owned)
        makers.push_back(maker.get());
    if (progress)
        progress->started(rowCount);
    RowEngine engine({makers, rowCount, format, sink, finish, chunkSize}, buildShape());
    // Without progress, the thread goes straight to join and blocks there until the build ends.
    if (progress)
        progress->waitFor(engine, rowCount);
    // The engine is joined before owned goes out of scope, so no worker can use a maker that has
    // been destroyed.
    engine.join();
}

} // namespace

void buildRows(std::span<ColumnObject* const> columns, std::int32_t rowCount,
               const RowFormat& format, RowSink& sink, ExportProgress* progress,
               const std::function<void()>& finish, std::size_t chunkSize) {
    // Columns are told exactly once on either path: on failure before the exception is rethrown
    // unchanged, otherwise after the build returns.
    try {
        build(columns, rowCount, format, sink, progress, finish, chunkSize);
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
