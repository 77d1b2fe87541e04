#pragma once

// The one list of the program's data types: a name, a generator and a maker factory each, in the
// order of every row's type list.

#include "generators/generator.h"

namespace rowsmith {

// The fifteen data types; the position is the type index.
TypeTable standardTypes();

// The type index of each standard type.
namespace type {
enum Index : int {
    numberRange,
    loremIpsum,
    city,
    country,
    hobbies,
    freeDefinable,
    incremental,
    decremental,
    randomPrice,
    masculineName,
    feminineName,
    prename,
    username,
    email,
    randomGenderName,
};
} // namespace type

} // namespace rowsmith
