/*
 * Turns an export job into text through the row engine. buildSql, buildXml and buildExport each
 * pick a row format and pass it to buildRows, which constructs an ExportRun, lets the progress
 * watch the running build, then joins it so that a failure or cancellation reaches the caller.
 * ExportRun declares its format and maker pointers before its engine, so both exist before the
 * engine that is handed references to them is built.
 */
#include "engine/writers.h"

#include "core/exportprogress.h"
#include "core/sqltext.h"
#include "core/xmltext.h"

#include <vector>

namespace rowsmith {

namespace {

using FormatOf = RowFormat (*)(std::string_view table, const std::vector<std::string>& columns);

// The engine takes a span of plain pointers, so the job's owning pointers are copied into a vector
// the run keeps; the job still owns the makers.
std::vector<const ValueMaker*> makersOf(const ExportJob& job) {
    std::vector<const ValueMaker*> makers;
    for (const ValueMakerPtr& maker : job.makers)
        makers.push_back(maker.get());
    return makers;
}

void buildRows(const RowFormat& format, const ExportJob& job, RowSink& sink,
               ExportProgress* progress, const std::function<void()>& finish,
               std::size_t chunkSize) {
    if (progress)
        progress->started(job.rowCount);
    ExportRun run(format, job, sink, finish, chunkSize);
    if (progress)
        progress->waitFor(run.build(), job.rowCount);
    // Waits for the workers whether or not a progress watched them, and throws what the build
    // failed with, or ExportCancelled.
    run.join();
}

} // namespace

ExportRun::ExportRun(const RowFormat& format, const ExportJob& job, RowSink& sink,
                     std::function<void()> finish, std::size_t chunkSize)
    : format_(format), makers_(makersOf(job)),
      engine_({makers_, job.rowCount, format_, sink, std::move(finish), chunkSize},
              {job.workers, job.blockRows, job.seed}) {}

RowFormat rowFormatOf(const ExportJob& job) {
    // Every format other than Sql gets the XML row format.
    const FormatOf formatOf = job.format == ExportFormat::Sql ? sqlRowFormat : xmlRowFormat;
    return formatOf(job.tableName, job.columnNames);
}

void buildSql(const ExportJob& job, RowSink& sink, ExportProgress* progress,
              const std::function<void()>& finish, std::size_t chunkSize) {
    buildRows(sqlRowFormat(job.tableName, job.columnNames), job, sink, progress, finish, chunkSize);
}

void buildXml(const ExportJob& job, RowSink& sink, ExportProgress* progress,
              const std::function<void()>& finish, std::size_t chunkSize) {
    buildRows(xmlRowFormat(job.tableName, job.columnNames), job, sink, progress, finish, chunkSize);
}

void buildExport(const ExportJob& job, RowSink& sink, ExportProgress* progress,
                 const std::function<void()>& finish, std::size_t chunkSize) {
    buildRows(rowFormatOf(job), job, sink, progress, finish, chunkSize);
}

} // namespace rowsmith
