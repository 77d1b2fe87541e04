#pragma once

// The value makers of "Number range" and "Random price", for tests that make them from values.

#include "core/valuemaker.h"

#include <cstdint>

namespace rowsmith {

// A whole number between from and to, both included.
ValueMakerPtr numberRangeMaker(std::int64_t from, std::int64_t to);
// A price in cents between from and to, both included, written with two decimals.
ValueMakerPtr randomPriceMaker(double from, double to);

} // namespace rowsmith
