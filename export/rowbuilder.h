#pragma once

// What the SQL and XML writers share: driving the generators of the columns the column table hands
// over row by row into one text, which goes to a sink in chunks while it is built.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace rowsmith {

class ColumnObject;
class ExportProgress;
class RowSink;

using RowAppender = std::function<void(std::string& out, std::span<const std::string> values)>;

// The size of the chunks the text goes to its sink in: large enough that handing one on costs
// nothing, small enough that a few of them in flight keep memory flat.
inline constexpr std::size_t defaultChunkSize = std::size_t{4} << 20;

// The text of one export: opening, one row per count (none when it is 0 or negative), closing.
// Every row sends "getContent" to each column in order and hands the values to appendRow. Then
// every column gets "exported" exactly once, also when building fails; the failure (std::bad_alloc
// from a generator or for a text that would not fit, or what the sink or the progress throws) goes
// on to the caller. Once the first row is built, the sink learns the size of all rows estimated
// from it, with every counter at its widest value of the build, so that a count whose text cannot
// fit is refused at once instead of after a long build.
// The text reaches the sink in chunks of exactly chunkSize bytes, the last one shorter. With
// progress, every progressInterval rows are reported; when it answers that the user cancelled,
// the build throws ExportCancelled. Every row also calls pulse().
void buildRows(std::span<ColumnObject* const> columns, std::int32_t rowCount,
               std::string_view opening, const RowAppender& appendRow, std::string_view closing,
               RowSink& sink, ExportProgress* progress, std::size_t chunkSize = defaultChunkSize);

// The whole text that write puts into its sink, held in one string.
std::string heldText(const std::function<void(RowSink&)>& write);

} // namespace rowsmith
