#pragma once

// The generator protocol.
//
// Every column row owns a ColumnObject, which binds the row to the generator of its type. A
// generator is a free function picked by type index from a TypeTable; the column object calls it
// with one of five message texts, compared byte for byte:
//
//   "ctor"       the type was chosen: create the attribute widgets at the origin, in the
//                column's container, and store a state record in the column's state slot
//   "getContent" return the value of the column's next row
//   "exported"   an export has finished: the column's rows start again from the first
//   "move"       the origin changed: move the widgets there, keeping their sizes
//   "release"    the type is left or the row deleted: destroy the widgets, free the state
//
// Every message but "getContent" is answered with the empty text, and so is any unknown text.
//
// Besides its generator, every type has a maker factory: it reads the column's attributes and makes
// the value maker (core/valuemaker.h) that an export starting now uses on its worker threads.
// The registered types (core/datatypes.h) all have the one generator and maker factory of
// generators/typeeditor.h, which serve each from its descriptor.

#include "core/valuemaker.h"

#include <span>
#include <string>
#include <string_view>

namespace rowsmith {

class ColumnObject;
struct DataType;

using Generator = std::string (*)(ColumnObject& column, std::string_view message);
// Makes the maker of the values of an export that starts now, on the GUI thread; asks for the word
// lists the type draws from, in the order in which one value asks for them.
using MakerFactory = ValueMakerPtr (*)(ColumnObject& column);

namespace message {
inline constexpr std::string_view ctor = "ctor";
inline constexpr std::string_view getContent = "getContent";
inline constexpr std::string_view exported = "exported";
inline constexpr std::string_view move = "move";
inline constexpr std::string_view release = "release";
} // namespace message

// Base of the state records generators keep in a column's state slot.
struct GeneratorState {
    virtual ~GeneratorState() = default;
};

struct TypeEntry {
    const char* name;
    Generator generator;
    MakerFactory makeValues;
    // The descriptor the generator serves; null for a type of its own, such as a test's.
    const DataType* type = nullptr;
};

// The data types a row can take, in the order of its type list: the position is the type index.
using TypeTable = std::span<const TypeEntry>;

} // namespace rowsmith
