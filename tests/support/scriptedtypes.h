#pragma once

#include "columns/columntable.h"
#include "generators/columnobject.h"

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace rowsmith::test {

// What a "Scripted" column throws instead of its failing value.
enum class ScriptedFailure { outOfMemory, usernamesExhausted };

// The state of a "Scripted" column: the values it gives, in turn and over again, and the number
// of the value (counted from 0 over the column's life) at which it throws its failure (by default
// std::bad_alloc) instead. Its value maker gives row r the value numbered r and throws for the row
// numbered failAt; it copies values, failAt and failure when it is made and logs nothing.
struct ScriptedColumn final : GeneratorState {
    std::vector<std::string> values{"v"};
    std::size_t handedOut = 0;
    std::size_t failAt = std::numeric_limits<std::size_t>::max();
    ScriptedFailure failure = ScriptedFailure::outOfMemory;
};

// Every message a "Scripted" column received, in order, and "valueMaker" where an export made its
// value maker.
struct ProtocolEntry {
    const ColumnObject* column;
    std::string message;
    bool operator==(const ProtocolEntry&) const = default;
};
std::vector<ProtocolEntry>& protocolLog();

// The standard types with type 0, the type of every new row, replaced by "Scripted".
TypeTable scriptedTypes();

ScriptedColumn& scripted(const ColumnRow& row);
// Appends one row per name, with that name in its name field.
void addNamedColumns(ColumnTable& table, const std::vector<std::string>& names);
// Gives the rows of the table these values: row i the i-th list.
void scriptColumns(const ColumnTable& table, const std::vector<std::vector<std::string>>& values);

} // namespace rowsmith::test
