// "Username (Unique)": a new registered username per value (core/usernames.h), of at most seven
// syllables. No attribute fields and no word lists.

#include "core/datatype.h"
#include "core/usernames.h"
#include "core/valuemakers.h"

namespace rowsmith::datatype {

namespace {

constexpr std::int32_t maxSyllables = 7;

ValueMakerPtr makeUsername(FieldTexts, WordLists) {
    return usernameMaker(maxSyllables, usernameRegistry());
}

} // namespace

extern constinit const DataType username{"Username (Unique)", {}, {}, makeUsername};

} // namespace rowsmith::datatype
