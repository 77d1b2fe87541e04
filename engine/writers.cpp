#include "engine/writers.h"

#include "core/exportprogress.h"
#include "core/sqltext.h"
#include "core/xmltext.h"

#include <vector>

namespace rowsmith {

namespace {

using FormatOf = RowFormat (*)(std::string_view table, const std::vector<std::string>& columns);

void buildRows(FormatOf formatOf, const ExportJob& job, RowSink& sink, ExportProgress* progress,
               const std::function<void()>& finish, std::size_t chunkSize) {
    const RowFormat format = formatOf(job.tableName, job.columnNames);
    std::vector<const ValueMaker*> makers;
    for (const ValueMakerPtr& maker : job.makers)
        makers.push_back(maker.get());
    if (progress)
        progress->started(job.rowCount);
    RowEngine engine({makers, job.rowCount, format, sink, finish, chunkSize},
                     {job.workers, job.blockRows, job.seed});
    if (progress)
        progress->waitFor(engine, job.rowCount);
    engine.join();
}

} // namespace

void buildSql(const ExportJob& job, RowSink& sink, ExportProgress* progress,
              const std::function<void()>& finish, std::size_t chunkSize) {
    buildRows(sqlRowFormat, job, sink, progress, finish, chunkSize);
}

void buildXml(const ExportJob& job, RowSink& sink, ExportProgress* progress,
              const std::function<void()>& finish, std::size_t chunkSize) {
    buildRows(xmlRowFormat, job, sink, progress, finish, chunkSize);
}

void buildExport(const ExportJob& job, RowSink& sink, ExportProgress* progress,
                 const std::function<void()>& finish, std::size_t chunkSize) {
    const auto build = job.format == ExportFormat::Sql ? buildSql : buildXml;
    build(job, sink, progress, finish, chunkSize);
}

} // namespace rowsmith
