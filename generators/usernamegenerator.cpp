/*
 * usernameGenerator hands each message to statelessGenerator with usernameMakerFactory. That
 * factory ignores the column and builds its maker from generatorSyllables and the registry that
 * usernameRegistry returns.
 */
#include "generators/usernamegenerator.h"

#include "core/usernames.h"
#include "core/valuemakers.h"

namespace rowsmith {

namespace {

constexpr std::int32_t generatorSyllables = 7;

} // namespace

std::string usernameGenerator(ColumnObject& column, std::string_view message) {
    return statelessGenerator<usernameMakerFactory>(column, message);
}

ValueMakerPtr usernameMakerFactory(ColumnObject&) {
    return usernameMaker(generatorSyllables, usernameRegistry());
}

} // namespace rowsmith
