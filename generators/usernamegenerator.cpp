#include "generators/usernamegenerator.h"

#include "core/random.h"
#include "core/usernames.h"

namespace rowsmith {

namespace {

constexpr std::int32_t generatorSyllables = 7;

} // namespace

std::string usernameGenerator(ColumnObject&, std::string_view message) {
    if (message == message::getContent)
        return makeUsername(generatorSyllables, randomSource());
    return {};
}

} // namespace rowsmith
