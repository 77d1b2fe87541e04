#pragma once

// The value maker of "Username (Unique)", for tests that make it with a registry of their own.

#include "core/valuemaker.h"

#include <cstdint>

namespace rowsmith {

class UsernameRegistry;

// A new name of registry, of 2 to maxSyllables syllable draws (see appendUsername).
ValueMakerPtr usernameMaker(std::int32_t maxSyllables, UsernameRegistry& registry);

} // namespace rowsmith
