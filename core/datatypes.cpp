/*
 * Gathers the data type descriptors, declared extern here, into a registry whose order gives each
 * type's index, and builds value makers from them: makeValueMaker turns a type's word-list files
 * into word lists and passes them, with the field texts, to that type's own makeValues.
 */
#include "core/datatypes.h"

#include "core/wordlists.h"

#include <array>
#include <string>
#include <vector>

namespace rowsmith {

// Defined in the units of core/types/.
namespace datatype {
extern const DataType numberRange, loremIpsum, city, country, hobbies, freeDefinable, incremental,
    decremental, randomPrice, masculineName, feminineName, prename, username, email,
    randomGenderName;
} // namespace datatype

namespace {

// A descriptor's position here is its type index, so this order must match type::Index.
constexpr std::array registry{
    &datatype::numberRange,   &datatype::loremIpsum,   &datatype::city,
    &datatype::country,       &datatype::hobbies,      &datatype::freeDefinable,
    &datatype::incremental,   &datatype::decremental,  &datatype::randomPrice,
    &datatype::masculineName, &datatype::feminineName, &datatype::prename,
    &datatype::username,      &datatype::email,        &datatype::randomGenderName,
};

} // namespace

std::span<const DataType* const> dataTypes() {
    return registry;
}

std::string fieldText(std::string_view text) {
    return std::string(text);
}

ValueMakerPtr makeValueMaker(const DataType& type, FieldTexts texts) {
    std::vector<const WordList*> lists;
    lists.reserve(type.wordLists.size());
    for (const WordListFile* file : type.wordLists)
        lists.push_back(&getWordList(*file));
    return type.makeValues(texts, lists);
}

} // namespace rowsmith
