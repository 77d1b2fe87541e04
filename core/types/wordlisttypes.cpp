// "City", "Country", "Hobbies", "Masculin name", "Feminin name" (also "Prename"), "eMail" and
// "Name (Random gender)": values picked at random from the word lists. No attribute fields.

#include "core/datatype.h"
#include "core/valuemakers.h"
#include "core/wordlists.h"

#include <array>

namespace rowsmith::datatype {

namespace {

template <const WordListFile& list> constexpr std::array<const WordListFile*, 1> oneList{&list};

ValueMakerPtr makeWordPick(FieldTexts, WordLists lists) {
    return wordPickMaker(*lists[0]);
}

// A pick from names, "@", a pick from domains; both lists are asked for before any draw, so that
// missing files are reported name file first.
constexpr std::array<const WordListFile*, 2> emailLists{&wordlist::emailName,
                                                        &wordlist::emailDomain};

ValueMakerPtr makeEmail(FieldTexts, WordLists lists) {
    return emailMaker(*lists[0], *lists[1]);
}

// Both lists are asked for, whichever gender is drawn.
constexpr std::array<const WordListFile*, 2> genderLists{&wordlist::femNames, &wordlist::mascNames};

ValueMakerPtr makeRandomGenderName(FieldTexts, WordLists lists) {
    return randomGenderNameMaker(*lists[0], *lists[1]);
}

// A type of picks from one list.
constexpr DataType pickType(const char* name, std::span<const WordListFile* const> list) {
    return {name, {}, list, makeWordPick};
}

} // namespace

extern constinit const DataType city = pickType("City", oneList<wordlist::cities>);
extern constinit const DataType country = pickType("Country", oneList<wordlist::countries>);
extern constinit const DataType hobbies = pickType("Hobbies", oneList<wordlist::hobbies>);
extern constinit const DataType masculineName =
    pickType("Masculin name", oneList<wordlist::mascNames>);
extern constinit const DataType feminineName =
    pickType("Feminin name", oneList<wordlist::femNames>);
// The same type as "Feminin name" under another name.
extern constinit const DataType prename = pickType("Prename", oneList<wordlist::femNames>);
extern constinit const DataType email{"eMail", {}, emailLists, makeEmail};
extern constinit const DataType randomGenderName{
    "Name (Random gender)", {}, genderLists, makeRandomGenderName};

} // namespace rowsmith::datatype
