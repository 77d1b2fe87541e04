#pragma once

// The value makers of the data types, each made from its type's attributes as they stand when an
// export starts. A maker holds nothing that changes: every draw comes from the context's random
// source, and the word lists it draws from are read only.

#include "core/valuemaker.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace rowsmith {

class UsernameRegistry;
class WordList;

// A whole number between from and to, both included.
ValueMakerPtr numberRangeMaker(std::int64_t from, std::int64_t to);
// A price in cents between from and to, both included, written with two decimals.
ValueMakerPtr randomPriceMaker(double from, double to);
// Row r gives start + step * r, wrapping around in 32-bit two's complement.
ValueMakerPtr counterMaker(std::int32_t start, std::int32_t step);
// The width of the widest of count values (at least one) that a counter gives from first on.
std::size_t widestCounterWidth(std::int32_t first, std::int32_t step, std::int64_t count);
// The same text in every row.
ValueMakerPtr fixedTextMaker(std::string text);
// maxWords random picks from words joined by single spaces; the empty text for 0 or less words.
// Throws std::bad_alloc before the first draw when such a text might not fit in memory, and
// ExportCancelled within a few thousand words once the context's stop flag is set.
ValueMakerPtr loremIpsumMaker(const WordList& words, std::int32_t maxWords);
// One random pick from words.
ValueMakerPtr wordPickMaker(const WordList& words);
// A pick from names, "@", a pick from domains.
ValueMakerPtr emailMaker(const WordList& names, const WordList& domains);
// A pick from feminine or masculine, chosen with even odds before the pick.
ValueMakerPtr randomGenderNameMaker(const WordList& feminine, const WordList& masculine);
// A new name of registry, of 2 to maxSyllables syllable draws (see appendUsername).
ValueMakerPtr usernameMaker(std::int32_t maxSyllables, UsernameRegistry& registry);

} // namespace rowsmith
