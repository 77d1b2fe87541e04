#pragma once

#include "generators/columnobject.h"
#include "tests/support/makervalues.h"

#include <string>

namespace rowsmith::test {

// What "getContent" answers, with its draws from random: the first row of a value maker made from
// the column as it stands.
inline std::string contentOf(ColumnObject& column, RandomSource& random) {
    return valuesOfRows(*column.valueMaker(), 1, random).front();
}

} // namespace rowsmith::test
