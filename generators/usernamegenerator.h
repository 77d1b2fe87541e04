#pragma once

// "Username (Unique)": a new registered username per value (core/usernames.h). No attribute
// widgets and no state.

#include "generators/generator.h"

namespace rowsmith {

std::string usernameGenerator(ColumnObject& column, std::string_view message);
ValueMakerPtr usernameMakerFactory(ColumnObject& column);

} // namespace rowsmith
