#pragma once

// The two kinds of export text, built by the one row engine from an export job: an SQL script
// (one INSERT statement per row, core/sqltext.h) and a one-line XML document (one "line" element
// per row in a root element named after the table, core/xmltext.h).

#include "engine/exportjob.h"
#include "engine/rowengine.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace rowsmith {

class ExportProgress;
class RowSink;

// The job's text into sink: opening, one row per count (none when it is 0 or negative), closing.
// Worker threads make the rows from the job's makers, while the calling thread waits through
// progress (or blocks without one). A failure (std::bad_alloc, what a maker, the sink or finish
// throws, or ExportCancelled once the progress answered that the user cancelled) goes on to the
// caller. Once the first row is built, the sink learns the size of all rows estimated from it, so
// that a count whose text cannot fit is refused at once instead of after a long build. The text
// reaches the sink in chunks of exactly chunkSize bytes, the last one shorter; then finish runs.
// buildSql makes the SQL script and buildXml the XML document, whatever format the job names;
// buildExport makes the one the job names.
// One export of a job into a sink, started at construction on worker threads, which end it on
// their own; the caller watches it through build() (progress, Cancel, its end) instead of waiting.
// The job and the sink must outlive it. Throws what starting the workers throws
// (ThreadsUnavailable, std::bad_alloc when not even one worker's widest row fits in memory).
class ExportRun final {
public:
    ExportRun(const RowFormat& format, const ExportJob& job, RowSink& sink,
              std::function<void()> finish = {}, std::size_t chunkSize = defaultChunkSize);
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    RunningBuild& build() { return engine_; }
    // How many workers make the rows.
    unsigned workers() const { return engine_.workers(); }
    // Waits for the workers; throws what the build failed with, ExportCancelled when cancelled.
    void join() { engine_.join(); }

private:
    RowFormat format_;
    std::vector<const ValueMaker*> makers_;
    RowEngine engine_;
};

// The row format of the job's export kind.
RowFormat rowFormatOf(const ExportJob& job);

void buildSql(const ExportJob& job, RowSink& sink, ExportProgress* progress = nullptr,
              const std::function<void()>& finish = {}, std::size_t chunkSize = defaultChunkSize);
void buildXml(const ExportJob& job, RowSink& sink, ExportProgress* progress = nullptr,
              const std::function<void()>& finish = {}, std::size_t chunkSize = defaultChunkSize);
void buildExport(const ExportJob& job, RowSink& sink, ExportProgress* progress = nullptr,
                 const std::function<void()>& finish = {},
                 std::size_t chunkSize = defaultChunkSize);

} // namespace rowsmith
