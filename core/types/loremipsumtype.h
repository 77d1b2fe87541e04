#pragma once

// The value maker of "Lorem ipsum", for tests that make it from values.

#include "core/valuemaker.h"

#include <cstdint>

namespace rowsmith {

class WordList;

// maxWords random picks from words joined by single spaces; the empty text for 0 or less words.
// Throws std::bad_alloc before the first draw when such a text might not fit in memory, and
// ExportCancelled within a few thousand words once the context's stop flag is set.
ValueMakerPtr loremIpsumMaker(const WordList& words, std::int32_t maxWords);

} // namespace rowsmith
