#pragma once

// A data type as one descriptor: its name in the type list, the attribute fields a column of the
// type shows (label, placements, alignment, and how the field's text is read), the word lists its
// values draw from, and the factory of its value maker. The editor in generators/ builds its
// widgets from the fields; the factory makes the maker from the fields' texts, so that what the
// window shows and what an export writes come from one place.

#include "core/valuemaker.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <Qt>

namespace rowsmith {

class WordList;
struct WordListFile;

// A widget's place and size, offset from the origin of a column's attribute area.
struct Placement {
    int dx;
    int dy;
    int width;
    int height;
};

// How a field's text, as UTF-8 bytes, is read (core/numbers.h), or the text itself.
using FieldParse =
    std::variant<std::int64_t (*)(std::string_view), std::int32_t (*)(std::string_view),
                 double (*)(std::string_view), std::string (*)(std::string_view)>;

// The text itself, as a field parse.
std::string fieldText(std::string_view text);

// One attribute: a right-aligned label, then a single-line field named after it.
struct AttributeField {
    const char* label;
    Placement labelAt;
    Placement fieldAt;
    Qt::Alignment alignment;
    FieldParse parse;
    // Read once per run of values (from "ctor" or "exported" on), at its first value, as an
    // export reads every field once when it starts; other fields are read at every value.
    bool readAtFirstValue = false;

    // The field's value: text read by the field's parse, which must give a Value.
    template <class Value> Value read(std::string_view text) const {
        return std::get<Value (*)(std::string_view)>(parse)(text);
    }
};

// The texts of a type's fields, in the order of its fields, as UTF-8 bytes.
using FieldTexts = std::span<const std::string>;
// The word lists of a type, in the order of its lists.
using WordLists = std::span<const WordList* const>;

struct DataType {
    // As the type list shows it.
    const char* name;
    std::span<const AttributeField> fields;
    // The lists one value asks for, in that order.
    std::span<const WordListFile* const> wordLists;
    // The maker of the values of an export that starts now, from one text per field and one
    // list per word list.
    ValueMakerPtr (*makeValues)(FieldTexts texts, WordLists lists);
};

// The maker of type for these field texts, with its word lists asked for from the cache first, in
// the type's order, so that a missing file is reported whatever the fields hold.
ValueMakerPtr makeValueMaker(const DataType& type, FieldTexts texts);

} // namespace rowsmith
