#pragma once

// The value makers of "Free definable", "Incremental" and "Decremental", for tests that make them
// from values.

#include "core/valuemaker.h"

#include <cstdint>
#include <string>

namespace rowsmith {

// Row r gives start + step * r, wrapping around in 32-bit two's complement.
ValueMakerPtr counterMaker(std::int32_t start, std::int32_t step);
// The same text in every row.
ValueMakerPtr fixedTextMaker(std::string text);

} // namespace rowsmith
