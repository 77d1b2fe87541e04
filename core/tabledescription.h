#pragma once

// Table descriptions: what the window holds (the table name, the quantity, and the columns in
// order with their names, types and attribute field texts), and the JSON document that keeps it in
// a file, which the window saves and opens and rowsmith-generate turns into an export:
//
//   {
//     "version": 1,
//     "table": "people",
//     "quantity": "1000",
//     "columns": [
//       {"name": "id", "type": "Incremental", "attributes": {"Start from": "1"}},
//       {"name": "city", "type": "City"}
//     ]
//   }
//
// Every text is kept exactly as typed (the quantity too), since the window and the export read it
// by their own rules. A type is named as the type list shows it; its attribute fields are keyed by
// their labels without the colon, and an empty field or a type without fields may leave them out.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rowsmith {

struct AttributeField;
struct DataType;

// The most columns a table has.
inline constexpr int maxColumns = 255;
// The version of the format this program reads and writes.
inline constexpr int descriptionVersion = 1;
// The largest description file that is read.
inline constexpr std::size_t maxDescriptionBytes = std::size_t{64} << 20;

struct ColumnDescription {
    std::string name;
    // A type of the registry (core/datatypes.h).
    const DataType* type = nullptr;
    // One text per field of the type, in the order of its fields, as UTF-8 bytes.
    std::vector<std::string> fieldTexts;

    bool operator==(const ColumnDescription&) const = default;
};

struct TableDescription {
    std::string table;
    std::string quantity;
    std::vector<ColumnDescription> columns;

    bool operator==(const TableDescription&) const = default;
};

// Why a description can't be read: one line that names its place, "people.json:3:14: ..." for a
// place in the document (and the key's path where there is one), or "people.json: ..." for the
// file as a whole.
struct DescriptionError {
    std::string message;
};

// The description in document, a file named fileName; throws DescriptionError when the document is
// not valid JSON, or not a description of version 1 or earlier with known types and attributes
// and at most maxColumns columns.
TableDescription parseTableDescription(std::string_view document, std::string_view fileName);

// The document of description: the keys in the order above, one column per line, empty fields and
// empty attribute objects left out, a line end at the end.
std::string formatTableDescription(const TableDescription& description);

// parseTableDescription of the file at path, named as given; throws DescriptionError when the file
// can't be read, is not a regular file or is larger than maxDescriptionBytes.
TableDescription readTableDescriptionFile(const std::string& path);

// An attribute field's key in a description: its label without the colon ("Start from").
std::string_view attributeKey(const AttributeField& field);

// The JSON Schema (draft 2020-12) of the document, made from the type registry: each type allows
// exactly its attribute fields. resources/table-description.schema.json holds it for editors.
std::string tableDescriptionSchema();

} // namespace rowsmith
