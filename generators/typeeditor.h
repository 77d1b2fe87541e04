#pragma once

// The one editor and protocol procedure of every registered data type (core/datatypes.h), served
// from the type's descriptor: "ctor" creates the descriptor's labels and fields, "getContent"
// answers the value of the column's next row from the maker an export would use, made from the
// fields' texts (those read once per run as they stood at its first value), with the column's own
// random source.

#include "generators/attributewidgets.h"
#include "generators/generator.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;

namespace rowsmith {

// The state of a column of a registered type: the label and the field of each of the type's
// attribute fields, in the type's order, and the number of the row that "getContent" answers next.
struct TypeState final : GeneratorState {
    TypeState(const ColumnObject& column, const DataType& type);

    // The fields' texts as UTF-8 bytes.
    std::vector<std::string> fieldTexts() const;
    // The texts that the value of row nextRow is made from: those of fields read once per run as
    // they stood at the run's first value, the others as they stand.
    std::vector<std::string> textsForRow(const DataType& type);

    AttributeWidgets widgets;
    std::vector<QLabel*> labels;
    std::vector<QLineEdit*> fields;
    std::int64_t nextRow = 0;
    std::vector<std::string> textsAtFirstValue;
};

// The state records by the families of their types, with their fields in order.
using RangeState = TypeState;   // "Number range", "Random price": From, To
using CounterState = TypeState; // "Incremental", "Decremental": Start from
using TextState = TypeState;    // "Free definable": Content
using LoremState = TypeState;   // "Lorem ipsum": Maximum of words

// The generator and the maker factory of every registered type, for the column's dataType().
std::string typeGenerator(ColumnObject& column, std::string_view message);
ValueMakerPtr typeMakerFactory(ColumnObject& column);

} // namespace rowsmith
