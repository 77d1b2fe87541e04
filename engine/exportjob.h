#pragma once

// What one export builds, handed over by the column table when the export starts: everything the
// row engine needs, without a widget.

#include "core/valuemaker.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rowsmith {

enum class ExportFormat { Sql, Xml };

// Rows per block: each worker makes a block at a time, with a random stream of the block's own.
inline constexpr std::int32_t defaultBlockRows = 1024;

struct ExportJob {
    std::string tableName;
    std::vector<std::string> columnNames;
    // One per column, in column order; none when there is no row to make.
    std::vector<ValueMakerPtr> makers;
    std::int32_t rowCount = 0;
    ExportFormat format = ExportFormat::Sql;
    // Every block draws from a stream derived from this seed and the block's number.
    std::uint64_t seed = 0;
    // 0: one per core.
    unsigned workers = 0;
    std::int32_t blockRows = defaultBlockRows;
};

} // namespace rowsmith
