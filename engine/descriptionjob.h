#pragma once

// The export job of a table description, made as the window makes the job of the same table, so
// that both front ends write the same bytes for one description and seed.

#include "engine/exportjob.h"

#include <cstdint>
#include <optional>

namespace rowsmith {

struct TableDescription;

// The job of description: its quantity read as the quantity field is read (or rows instead), its
// table and column names, and, when there is a row to make, a value maker per column made from
// the column's field texts, which asks for its word lists now, in column order.
ExportJob exportJobOf(const TableDescription& description, ExportFormat format, std::uint64_t seed,
                      std::optional<std::int32_t> rows = {});

} // namespace rowsmith
