/*
 * Builds an ExportJob from a table description: the row count, table and column names, and, only
 * when at least one row is to be made, one value maker per column.
 */
#include "engine/descriptionjob.h"

#include "core/datatype.h"
#include "core/numbers.h"
#include "core/tabledescription.h"

namespace rowsmith {

ExportJob exportJobOf(const TableDescription& description, ExportFormat format, std::uint64_t seed,
                      std::optional<std::int32_t> rows) {
    ExportJob job;
    // When rows is given, it overrides the quantity text, which is then never parsed.
    job.rowCount = rows ? *rows : parseInteger32(description.quantity);
    job.tableName = description.table;
    for (const auto& column : description.columns)
        job.columnNames.push_back(column.name);
    // With a count of zero or less, makers stays empty.
    if (job.rowCount > 0) {
        for (const auto& column : description.columns)
            job.makers.push_back(makeValueMaker(*column.type, column.fieldTexts));
    }
    job.format = format;
    job.seed = seed;
    return job;
}

} // namespace rowsmith
