#pragma once

// What the SQL and XML writers share: the columns the column table hands over, made into one text
// of a given format by the row engine, which hands it to a sink in chunks while it is built.

#include "export/rowengine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace rowsmith {

class ColumnObject;
class ExportProgress;
class RowSink;
struct RowFormat;

// The text of one export: opening, one row per count (none when it is 0 or negative), closing.
// On the calling thread, every column makes its value maker (asking for its word lists in column
// order) when there is a row to build; worker threads make the rows, while the calling thread waits
// through progress (or blocks without one). Then every column gets "exported" exactly once, also
// when building fails; the failure (std::bad_alloc, what a maker, the sink or finish throws, or
// ExportCancelled once the progress answered that the user cancelled) goes on to the caller. Once
// the first row is built, the sink learns the size of all rows estimated from it, so that a count
// whose text cannot fit is refused at once instead of after a long build. The text reaches the
// sink in chunks of exactly chunkSize bytes, the last one shorter; then finish runs.
void buildRows(std::span<ColumnObject* const> columns, std::int32_t rowCount,
               const RowFormat& format, RowSink& sink, ExportProgress* progress,
               const std::function<void()>& finish = {}, std::size_t chunkSize = defaultChunkSize);

// The whole text that write puts into its sink, held in one string.
std::string heldText(const std::function<void(RowSink&)>& write);

} // namespace rowsmith
