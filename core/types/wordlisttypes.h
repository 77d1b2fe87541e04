#pragma once

// The value makers of the types that pick from word lists, for tests that make them from lists.

#include "core/valuemaker.h"

namespace rowsmith {

class WordList;

// One random pick from words.
ValueMakerPtr wordPickMaker(const WordList& words);
// A pick from names, "@", a pick from domains.
ValueMakerPtr emailMaker(const WordList& names, const WordList& domains);
// A pick from feminine or masculine, chosen with even odds before the pick.
ValueMakerPtr randomGenderNameMaker(const WordList& feminine, const WordList& masculine);

} // namespace rowsmith
