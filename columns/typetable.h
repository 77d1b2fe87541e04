#pragma once

// The type table of every row's type list: each registered data type (core/datatypes.h) with the
// generator and the maker factory that serve it, in the registry's order.

#include "core/datatypes.h"
#include "generators/generator.h"

namespace rowsmith {

// The registered types; the position is the type index (type::Index).
TypeTable standardTypes();

} // namespace rowsmith
