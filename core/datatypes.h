#pragma once

// The registry of the program's data types: every descriptor (core/datatype.h) in the order of a
// row's type list, where the position is the type index. The type table, the tests, the fuzz
// targets and the benchmark walk it; no other list of types exists.

#include "core/datatype.h"

#include <span>

namespace rowsmith {

std::span<const DataType* const> dataTypes();

// The type index of each type that code and tests name; a type that nothing names by its index
// needs no line here.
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
