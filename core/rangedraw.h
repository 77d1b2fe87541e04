#pragma once

// The draws of "Number range" and "Random price": a random value between two bounds.

#include <cstdint>

namespace rowsmith {

class RandomSource;

// A whole number between the bounds, both included, whatever their order and distance.
std::int64_t drawNumberInRange(std::int64_t from, std::int64_t to, RandomSource& random);
// A price in cents between the bounds, both included, whatever their order and distance.
double drawPrice(double from, double to, RandomSource& random);

} // namespace rowsmith
