// The JSON Schema of a table description, written from the type registry so that the schema
// editors check a file with allows exactly the types and attributes the reader does.
#include "core/datatype.h"
#include "core/datatypes.h"
#include "core/json.h"
#include "core/tabledescription.h"

namespace rowsmith {

namespace {

// Gives text as a quoted JSON string, built with appendJsonString into a fresh string, so that
// names and labels can be spliced into the schema text.
std::string jsonString(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

// Builds the items of the "enum" list: each registry type's name on its own line, indented twelve
// spaces, with commas between them. The first item also starts with a line break, so the list
// begins below "enum": [. An empty registry gives the empty text.
std::string typeNames() {
    std::string names;
    for (const DataType* type : dataTypes())
        names += (names.empty() ? "\n" : ",\n") + ("            " + jsonString(type->name));
    return names;
}

// The rule of one type: a column of it has attributes keyed by its fields' labels only.
std::string typeRule(const DataType& type) {
    // One "label": {"type": "string"} entry per field, joined by commas. For a type without fields
    // this stays empty, so with additionalProperties false the type's columns may hold no
    // attribute keys at all.
    std::string properties;
    for (const AttributeField& field : type.fields)
        properties += (properties.empty() ? "" : ", ") + jsonString(attributeKey(field)) +
                      ": {\"type\": \"string\"}";
    // The "required" list is needed because "properties" alone also holds when a column has no
    // "type" key. Without it, such a column would meet every type's "if" and get every type's
    // "then".
    return "        {\n"
           "          \"if\": {\"properties\": {\"type\": {\"const\": " +
           jsonString(type.name) +
           "}}, \"required\": [\"type\"]},\n"
           "          \"then\": {\"properties\": {\"attributes\": {\"additionalProperties\": "
           "false, "
           "\"properties\": {" +
           properties +
           "}}}}\n"
           "        }";
}

// Gives one rule per registry type, in registry order, joined by ",\n" to fill the column's
// "allOf" array.
std::string typeRules() {
    std::string rules;
    for (const DataType* type : dataTypes())
        rules += (rules.empty() ? "" : ",\n") + typeRule(*type);
    return rules;
}

} // namespace

// The schema is raw-string pieces with descriptionVersion, maxColumns, typeNames() and typeRules()
// spliced in, so a change to these changes the schema. The pieces' indentation matches the
// nesting, and the text ends with a line end.
std::string tableDescriptionSchema() {
    return R"({
  "$schema": "https://json-schema.org/draft/2020-12/schema",
  "$id": "https://www.example.org/rowsmith/table-description.schema.json",
  "title": "Rowsmith table description",
  "description": "One table as the Rowsmith window holds it. Every text is kept exactly as typed.",
  "type": "object",
  "required": ["version", "table", "quantity", "columns"],
  "additionalProperties": false,
  "properties": {
    "version": {"description": "The version of the format.", "const": )" +
           std::to_string(descriptionVersion) + R"(},
    "table": {"description": "The table name.", "type": "string"},
    "quantity": {"description": "The number of rows, as typed.", "type": "string"},
    "columns": {
      "description": "The columns in order.",
      "type": "array",
      "maxItems": )" +
           std::to_string(maxColumns) + R"(,
      "items": {"$ref": "#/$defs/column"}
    }
  },
  "$defs": {
    "column": {
      "type": "object",
      "required": ["name", "type"],
      "additionalProperties": false,
      "properties": {
        "name": {"description": "The column name.", "type": "string"},
        "type": {
          "description": "The data type, as the type list shows it.",
          "enum": [)" +
           typeNames() + R"(
          ]
        },
        "attributes": {
          "description": "The attribute fields' texts, keyed by their labels without the colon; an empty field may be left out.",
          "type": "object"
        }
      },
      "allOf": [
)" + typeRules() +
           R"(
      ]
    }
  }
}
)";
}

} // namespace rowsmith
