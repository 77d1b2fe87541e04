/*
 * Serves seven list-based types that have no widgets or state. Each generator hands its messages
 * to statelessGenerator with its own maker factory. The five single-list types share
 * pickMakerFactory, which builds a pick maker over one list. "eMail" and "Name (Random gender)"
 * fetch two lists from getWordList and pass both to their maker. No factory reads the column.
 */
#include "generators/wordlistgenerators.h"

#include "core/valuemakers.h"
#include "core/wordlists.h"

namespace rowsmith {

namespace {

// The list is a template argument, a reference to a WordListFile with static storage. Each list
// therefore gets its own instantiation with the signature a MakerFactory needs, and getWordList is
// asked when the maker is made.
template <const WordListFile& list> ValueMakerPtr pickMakerFactory(ColumnObject&) {
    return wordPickMaker(getWordList(list));
}

} // namespace

// The seven generators handle messages alike; only the factory given to statelessGenerator
// differs.
std::string cityGenerator(ColumnObject& column, std::string_view message) {
    return statelessGenerator<cityMakerFactory>(column, message);
}

std::string countryGenerator(ColumnObject& column, std::string_view message) {
    return statelessGenerator<countryMakerFactory>(column, message);
}

std::string hobbiesGenerator(ColumnObject& column, std::string_view message) {
    return statelessGenerator<hobbiesMakerFactory>(column, message);
}

std::string masculineNameGenerator(ColumnObject& column, std::string_view message) {
    return statelessGenerator<masculineNameMakerFactory>(column, message);
}

std::string feminineNameGenerator(ColumnObject& column, std::string_view message) {
    return statelessGenerator<feminineNameMakerFactory>(column, message);
}

std::string emailGenerator(ColumnObject& column, std::string_view message) {
    return statelessGenerator<emailMakerFactory>(column, message);
}

std::string randomGenderNameGenerator(ColumnObject& column, std::string_view message) {
    return statelessGenerator<randomGenderNameMakerFactory>(column, message);
}

// Each single-list factory forwards to pickMakerFactory with its list. The mascNames and femNames
// lists are the same ones randomGenderNameMakerFactory takes.
ValueMakerPtr cityMakerFactory(ColumnObject& column) {
    return pickMakerFactory<wordlist::cities>(column);
}

ValueMakerPtr countryMakerFactory(ColumnObject& column) {
    return pickMakerFactory<wordlist::countries>(column);
}

ValueMakerPtr hobbiesMakerFactory(ColumnObject& column) {
    return pickMakerFactory<wordlist::hobbies>(column);
}

ValueMakerPtr masculineNameMakerFactory(ColumnObject& column) {
    return pickMakerFactory<wordlist::mascNames>(column);
}

ValueMakerPtr feminineNameMakerFactory(ColumnObject& column) {
    return pickMakerFactory<wordlist::femNames>(column);
}

ValueMakerPtr emailMakerFactory(ColumnObject&) {
    // Both lists are asked for before any draw, so missing files are reported name file first.
    const WordList& names = getWordList(wordlist::emailName);
    const WordList& domains = getWordList(wordlist::emailDomain);
    return emailMaker(names, domains);
}

ValueMakerPtr randomGenderNameMakerFactory(ColumnObject&) {
    // Both lists are asked for, whichever gender is drawn.
    const WordList& feminine = getWordList(wordlist::femNames);
    const WordList& masculine = getWordList(wordlist::mascNames);
    return randomGenderNameMaker(feminine, masculine);
}

} // namespace rowsmith
