/*
 * Reads and writes a table description as JSON: a versioned object with the table name, the
 * quantity text and the columns, each with a type from dataTypes() and string attributes matched
 * to that type's fields. DescriptionParser walks the document once through a JsonReader, checking
 * the shape as it reads and turning the first problem into a DescriptionError that gives file,
 * line, column and JSON path. Attributes are held back until the column's type is known, since
 * they may come before "type". formatTableDescription writes the same shape back, and
 * readTableDescriptionFile reads a size-limited regular file and parses it.
 */
#include "core/tabledescription.h"

#include "core/datatype.h"
#include "core/datatypes.h"
#include "core/json.h"
#include "core/regularfile.h"
#include "core/utf8.h"

#include <array>
#include <cstring>
#include <span>
#include <variant>

namespace rowsmith {

namespace {

// readTable and readColumn switch on these indexes, so reordering a list means changing those
// switches; all four table keys are required, while for columns only name and type are.
constexpr std::array<std::string_view, 4> tableKeys{"version", "table", "quantity", "columns"};
constexpr std::array<std::string_view, 3> columnKeys{"name", "type", "attributes"};
// Of the keys above, how many from the first are required.
constexpr std::size_t requiredTableKeys = 4;
constexpr std::size_t requiredColumnKeys = 2;

// text as JSON writes it, so that a message stays one line whatever the text holds.
std::string quoted(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

// "a", "b", "c" for the texts a, b, c.
template <class Texts, class Name> std::string quotedList(const Texts& texts, Name name) {
    std::string list;
    for (const auto& text : texts)
        list += (list.empty() ? "" : ", ") + quoted(name(text));
    return list;
}

const DataType* findType(std::string_view name) {
    // An exact, case-sensitive match; nullptr when no type has the name.
    for (const DataType* type : dataTypes()) {
        if (name == type->name)
            return type;
    }
    return nullptr;
}

std::string attributesOf(const DataType& type) {
    // Example: a type with fields labelled "Min:" and "Max:" gives: it has "Min", "Max".
    if (type.fields.empty())
        return quoted(type.name) + " has no attributes";
    return "it has " + quotedList(type.fields, attributeKey);
}

// An attribute as read, kept until the column's type is known.
struct AttributeText {
    std::string name;
    std::size_t offset;
    std::string text;
};

// Reads a document into a description, checking its shape as it goes: the first problem in the
// document is the one reported.
class DescriptionParser final {
public:
    DescriptionParser(std::string_view document, std::string_view fileName)
        : document_(document), fileName_(fileName), reader_(document) {}

    TableDescription parse() {
        try {
            TableDescription description = readTable();
            // end() makes anything after the table object an error.
            reader_.end();
            return description;
        } catch (const JsonError& error) {
            // A JsonError carries only an offset, so its message has no path; fail never returns,
            // so control never reaches the end of parse.
            fail(error.offset, {}, error.what);
        }
    }

private:
    [[noreturn]] void fail(std::size_t offset, std::string_view path, std::string_view what) const {
        // The byte offset becomes a line and column, so the message reads file:line:column: path:
        // what.
        const JsonPlace place = jsonPlaceAt(document_, offset);
        std::string message = std::string(fileName_) + ':' + std::to_string(place.line) + ':' +
                              std::to_string(place.column) + ": ";
        if (!path.empty())
            message += std::string(path) + ": ";
        throw DescriptionError{message + std::string(what)};
    }

    // Throws unless a value of kind comes next, naming what came instead.
    void expectKind(JsonKind kind, std::string_view path, std::string_view expected) {
        if (reader_.peek() != kind) {
            const std::string found(reader_.peekName());
            fail(reader_.offset(), path, "expected " + std::string(expected) + ", found " + found);
        }
    }

    std::string readText(std::string_view path) {
        expectKind(JsonKind::string, path, "a string");
        return reader_.readString();
    }

    // Reads the object that comes next, whose keys must be among keys, each at most once, and
    // the first required of them all; read(index, keyPath) reads the value of the key at index.
    template <std::size_t count, class Read>
    void readObject(const std::string& path, const std::array<std::string_view, count>& keys,
                    std::size_t required, Read read) {
        expectKind(JsonKind::object, path, "an object");
        // Kept before the object is entered, so a missing key is reported at the object's own
        // position rather than at its end.
        const std::size_t objectOffset = reader_.offset();
        std::array<bool, count> found{};
        reader_.beginObject();
        std::string key;
        std::size_t keyOffset = 0;
        while (reader_.nextKey(key, keyOffset)) {
            // indexOfKey throws on an unknown key, so index is always a valid slot of found.
            const std::size_t index = indexOfKey(path, keys, key, keyOffset);
            // Duplicates are refused, and reported at the second occurrence.
            if (found[index])
                fail(keyOffset, path, "duplicate key " + quoted(key));
            found[index] = true;
            // Top-level keys stand alone; nested ones are joined with '.', e.g. columns[0].type.
            read(index, path.empty() ? key : path + '.' + key);
        }
        // Only the first required slots are checked; an optional key left out just leaves its
        // member at its default.
        for (std::size_t index = 0; index < required; ++index) {
            if (!found[index])
                fail(objectOffset, path, "missing key " + quoted(keys[index]));
        }
    }

    template <std::size_t count>
    std::size_t indexOfKey(const std::string& path, const std::array<std::string_view, count>& keys,
                           std::string_view key, std::size_t keyOffset) const {
        for (std::size_t index = 0; index < count; ++index) {
            if (keys[index] == key)
                return index;
        }
        // fail never returns, which is why no return follows; the message lists every allowed key.
        fail(keyOffset, path,
             "unknown key " + quoted(key) + "; the keys are " +
                 quotedList(keys, [](std::string_view k) { return k; }));
    }

    TableDescription readTable() {
        TableDescription description;
        readObject({}, tableKeys, requiredTableKeys,
                   [&](std::size_t index, const std::string& path) {
                       switch (index) {
                       case 0:
                           // readVersion only checks the value, so nothing is stored.
                           return readVersion(path);
                       case 1:
                           description.table = readText(path);
                           return;
                       case 2:
                           description.quantity = readText(path);
                           return;
                       default:
                           description.columns = readColumns(path);
                       }
                   });
        return description;
    }

    void readVersion(const std::string& path) {
        expectKind(JsonKind::number, path, "the number " + std::to_string(descriptionVersion));
        const std::size_t offset = reader_.offset();
        const std::string_view number = reader_.readNumber();
        // Example with descriptionVersion N: the text "N" passes; "0", "1.5", "-2" or "1e0" give
        // "expected N"; any other run of digits gives the newer-version message.
        const bool isCount = number.find_first_not_of("0123456789") == std::string_view::npos;
        if (number == std::to_string(descriptionVersion))
            return;
        if (!isCount || number == "0")
            fail(offset, path,
                 "expected " + std::to_string(descriptionVersion) + ", found " +
                     std::string(number));
        fail(offset, path,
             std::string(number) + " is a newer version than this program reads (" +
                 std::to_string(descriptionVersion) + ")");
    }

    std::vector<ColumnDescription> readColumns(const std::string& path) {
        expectKind(JsonKind::array, path, "an array");
        const std::size_t arrayOffset = reader_.offset();
        std::vector<ColumnDescription> columns;
        reader_.beginArray();
        while (reader_.nextItem()) {
            // Checked before each further item, so exactly maxColumns columns pass, and the error
            // points at the array's start.
            if (columns.size() == static_cast<std::size_t>(maxColumns))
                fail(arrayOffset, path, "more than " + std::to_string(maxColumns) + " columns");
            // The path names the column by its index, e.g. columns[2].
            columns.push_back(readColumn(path + '[' + std::to_string(columns.size()) + ']'));
        }
        return columns;
    }

    ColumnDescription readColumn(const std::string& path) {
        ColumnDescription column;
        std::vector<AttributeText> attributes;
        readObject(path, columnKeys, requiredColumnKeys,
                   [&](std::size_t index, const std::string& keyPath) {
                       switch (index) {
                       case 0:
                           column.name = readText(keyPath);
                           return;
                       case 1:
                           column.type = readType(keyPath);
                           return;
                       default:
                           attributes = readAttributes(keyPath);
                       }
                   });
        // type is set here, since "type" is a required key and readObject has already thrown
        // without it; each field starts as an empty text, which a missing attribute keeps.
        column.fieldTexts.resize(column.type->fields.size());
        // Attributes are placed in document order, so the first unknown name is the one reported.
        for (AttributeText& attribute : attributes)
            placeAttribute(path + ".attributes", column, attribute);
        return column;
    }

    const DataType* readType(const std::string& path) {
        const std::size_t offset = reader_.offset();
        const std::string name = readText(path);
        const DataType* type = findType(name);
        if (type == nullptr)
            fail(offset, path, "unknown type " + quoted(name));
        return type;
    }

    // The members of an attributes object, any keys, each at most once, with string values.
    std::vector<AttributeText> readAttributes(const std::string& path) {
        expectKind(JsonKind::object, path, "an object");
        std::vector<AttributeText> attributes;
        reader_.beginObject();
        std::string key;
        std::size_t keyOffset = 0;
        while (reader_.nextKey(key, keyOffset)) {
            // A linear scan: attribute objects are checked against every earlier key.
            for (const AttributeText& attribute : attributes) {
                if (attribute.name == key)
                    fail(keyOffset, path, "duplicate key " + quoted(key));
            }
            // The key is quoted in the path, so names holding dots or brackets stay readable, e.g.
            // columns[0].attributes."Max".
            std::string text = readText(path + '.' + quoted(key));
            attributes.push_back({key, keyOffset, std::move(text)});
        }
        return attributes;
    }

    // Puts the attribute's text into the column's field of its name.
    void placeAttribute(const std::string& path, ColumnDescription& column,
                        AttributeText& attribute) const {
        const std::span<const AttributeField> fields = column.type->fields;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Names are matched against the label without its trailing colon.
            if (attributeKey(fields[i]) == attribute.name) {
                column.fieldTexts[i] = std::move(attribute.text);
                return;
            }
        }
        fail(attribute.offset, path,
             quoted(attribute.name) + " is not an attribute of " + quoted(column.type->name) +
                 "; " + attributesOf(*column.type));
    }

    std::string_view document_;
    std::string_view fileName_;
    JsonReader reader_;
};

// text as a JSON string. A text that is not UTF-8 throughout, which no file could hold, is
// written with U+FFFD for each bad byte, so that the file can be opened again.
void appendText(std::string& out, std::string_view text) {
    // Valid UTF-8 is written as it is, without the copy that repair makes.
    if (firstBadUtf8Byte(text) == std::string_view::npos)
        appendJsonString(out, text);
    else
        appendJsonString(out, repairUtf8(text));
}

void appendColumn(std::string& out, const ColumnDescription& column) {
    out += "{\"name\": ";
    appendText(out, column.name);
    out += ", \"type\": ";
    appendText(out, column.type->name);
    const std::span<const AttributeField> fields = column.type->fields;
    std::string attributes;
    // Bound by both sizes, so a column holding fewer texts than its type has fields writes only
    // the texts it has.
    for (std::size_t i = 0; i < fields.size() && i < column.fieldTexts.size(); ++i) {
        // Empty texts are left out; reading back gives empty texts for them, so the column comes
        // back the same.
        if (column.fieldTexts[i].empty())
            continue;
        attributes += attributes.empty() ? "" : ", ";
        appendText(attributes, attributeKey(fields[i]));
        attributes += ": ";
        appendText(attributes, column.fieldTexts[i]);
    }
    // The attributes key is written only when at least one text is non-empty.
    if (!attributes.empty())
        out += ", \"attributes\": {" + attributes + '}';
    out += '}';
}

std::string failureText(const FileReadFailure& failure) {
    switch (failure.kind) {
    case FileReadFailure::Kind::systemError:
        return std::strerror(failure.error);
    case FileReadFailure::Kind::notRegular:
        return "not a regular file";
    case FileReadFailure::Kind::tooLarge:
        break;
    }
    // The shift turns bytes into whole MiB, rounding down; e.g. a limit of 3145728 bytes reads as
    // 3 MiB.
    return "larger than " + std::to_string(maxDescriptionBytes >> 20) + " MiB";
}

} // namespace

std::string_view attributeKey(const AttributeField& field) {
    std::string_view label = field.label;
    // Only one trailing colon is removed: "Min:" gives "Min", and a label without one is used as
    // it is.
    if (label.ends_with(':'))
        label.remove_suffix(1);
    return label;
}

TableDescription parseTableDescription(std::string_view document, std::string_view fileName) {
    return DescriptionParser(document, fileName).parse();
}

std::string formatTableDescription(const TableDescription& description) {
    // Two spaces indent the top keys and four each column, one per line; no columns gives
    // "columns": [].
    std::string out = "{\n  \"version\": " + std::to_string(descriptionVersion) + ",\n";
    out += "  \"table\": ";
    appendText(out, description.table);
    out += ",\n  \"quantity\": ";
    appendText(out, description.quantity);
    out += ",\n  \"columns\": [";
    const char* separator = "\n";
    for (const ColumnDescription& column : description.columns) {
        out += separator;
        out += "    ";
        appendColumn(out, column);
        separator = ",\n";
    }
    out += description.columns.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

TableDescription readTableDescriptionFile(const std::string& path) {
    // The limit applies both to the size the file reports and to the bytes actually read.
    std::variant<std::string, FileReadFailure> read = readRegularFile(path, maxDescriptionBytes);
    // A reading failure names the path without line and column; once read, the path serves as the
    // file name in parse messages.
    if (const auto* failure = std::get_if<FileReadFailure>(&read))
        throw DescriptionError{path + ": " + failureText(*failure)};
    return parseTableDescription(std::get<std::string>(read), path);
}

} // namespace rowsmith
