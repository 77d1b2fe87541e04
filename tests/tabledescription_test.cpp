// Table description files: the exact message of every kind of bad document, texts kept exactly
// as typed, open -> save giving the same bytes, the reader of files, and the JSON Schema checked
// against the registry and by a real validator.
#include "core/datatypes.h"
#include "core/tabledescription.h"
#include "tests/support/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Paths start from ROWSMITH_SOURCE_DIR rather than the working directory, so the shipped example
// and schema are found wherever the test binary runs.
const fs::path sourceFolder = ROWSMITH_SOURCE_DIR;
const fs::path shippedExample = sourceFolder / "resources/examples/people.json";
const fs::path shippedSchema = sourceFolder / "resources/table-description.schema.json";

// Dereferences the registry entry at a type:: index; column below stores its address in the
// expected descriptions.
const DataType& typeAt(type::Index index) {
    return *dataTypes()[index];
}

// The columns text goes in as typed, so broken column text can be tested. The 57-character prefix
// puts the columns value at column 58, where TooManyColumns and ColumnsIsAnObject expect their
// messages.
std::string withColumns(const std::string& columns) {
    return R"({"version": 1, "table": "t", "quantity": "1", "columns": )" + columns + "}";
}

// All columns are City columns named "c"; repeated names are accepted, so the count alone decides
// whether the document passes, as MostColumns and TooManyColumns use.
std::string repeatedColumns(int count) {
    std::string columns = "[";
    for (int i = 0; i < count; ++i)
        columns += (i == 0 ? "" : ", ") + R"({"name": "c", "type": "City"})"s;
    return columns + "]";
}

// Returns "accepted" when the document parses, so a wrongly taken document shows as a plain
// mismatch; only DescriptionError is caught, so any other exception still fails the test.
std::string parseError(std::string_view document) {
    try {
        parseTableDescription(document, "people.json");
    } catch (const DescriptionError& error) {
        return error.message;
    }
    return "accepted";
}

// One refused document: name becomes the case's suffix, and message is the whole expected text,
// file name and 1-based line:column included.
struct BadDocument {
    const char* name;
    std::string document;
    std::string message;
};

// Positions point at the token at fault. In MissingColon, '{' is column 1, the quoted key takes 2
// to 10 and the space 11, so the 1 where ':' was expected is column 12. OnlyWhiteSpace ends at
// 2:2, just past the space after the line break. ColumnsCountCharacters shows columns count
// characters, not bytes: the three two-byte letters take columns 12 to 14, so "x" opens at 18, not
// 21. LinesEndInCrLf gives the same 7:30 as the LF text, so CR LF counts as one line break.
const std::vector<BadDocument> badDocuments{
    {"EmptyFile", "", "people.json:1:1: expected an object, found the end of the file"},
    {"OnlyWhiteSpace", " \n ", "people.json:2:2: expected an object, found the end of the file"},
    {"ArrayAtTop", "[]", "people.json:1:1: expected an object, found an array"},
    {"MissingColon", "{\"version\" 1}", "people.json:1:12: expected ':'"},
    {"MissingCommaBetweenKeys", "{\"version\": 1 \"table\": \"t\"}",
     "people.json:1:15: expected ',' or '}'"},
    {"MissingCommaBetweenColumns",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [{\"name\": \"a\", "
     "\"type\": \"City\"} {\"name\": \"b\", \"type\": \"City\"}]}",
     "people.json:1:89: expected ',' or ']'"},
    {"TrailingCommaInColumns",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [{\"name\": \"a\", "
     "\"type\": \"City\"},]}",
     "people.json:1:89: expected a value"},
    {"TrailingCommaInObject", "{\"version\": 1,}",
     "people.json:1:15: expected a key in double quotes"},
    {"KeyWithoutQuotes", "{version: 1}", "people.json:1:2: expected a key in double quotes"},
    {"UnterminatedString", "{\"table\": \"abc", "people.json:1:11: unterminated string"},
    {"UnclosedObject", "{\"version\": 1", "people.json:1:14: expected ',' or '}'"},
    {"InvalidEscape", "{\"table\": \"a\\x\"}",
     "people.json:1:13: invalid escape; the escapes are \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX"},
    {"ShortUnicodeEscape", "{\"table\": \"\\u12G4\"}",
     "people.json:1:16: expected four hexadecimal digits after \\u"},
    {"RawControlCharacter", "{\"table\": \"a\tb\"}",
     "people.json:1:13: control character 0x09 in a string; write it as an escape such as \\n or "
     "\\u0009"},
    {"InvalidUtf8",
     "{\"table\": \"a\xFF"
     "b\"}",
     "people.json:1:13: invalid UTF-8 byte 0xFF"},
    {"TruncatedUtf8",
     "{\"table\": \"\xC3"
     "\"}",
     "people.json:1:12: invalid UTF-8 byte 0xC3"},
    {"EncodedSurrogate",
     "{\"table\": \"\xED"
     "\xA0"
     "\x80"
     "\"}",
     "people.json:1:12: invalid UTF-8 byte 0xED"},
    {"LoneHighSurrogate", "{\"table\": \"\\uD800\"}",
     "people.json:1:12: unpaired surrogate \\uD800"},
    {"HighSurrogateWithoutLow", "{\"table\": \"\\uD83D\\u0041\"}",
     "people.json:1:12: unpaired surrogate \\uD83D"},
    {"LoneLowSurrogate", "{\"table\": \"x\\uDC00\"}",
     "people.json:1:13: unpaired surrogate \\uDC00"},
    {"BadNumber", "{\"version\": -}", "people.json:1:13: invalid number"},
    {"NumberWithoutFraction", "{\"version\": 1.}", "people.json:1:13: invalid number"},
    {"BadLiteral", "{\"table\": nul}", "people.json:1:11: expected a value"},
    {"TrailingGarbage",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": []} x",
     "people.json:1:62: expected the end of the file after the document"},
    {"SecondDocument", "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": []}{}",
     "people.json:1:61: expected the end of the file after the document"},
    {"ColumnsCountCharacters", "{\"table\": \"äöü\", \"x\": 1}",
     "people.json:1:18: unknown key \"x\"; the keys are \"version\", \"table\", \"quantity\", "
     "\"columns\""},
    {"UnknownTypeOnLine7",
     "{\n  \"version\": 1,\n  \"table\": \"people\",\n  \"quantity\": \"1000\",\n  \"columns\": "
     "[\n    {\"name\": \"id\", \"type\": \"Incremental\"},\n    {\"name\": \"city\", \"type\": "
     "\"Citty\"}\n  ]\n}\n",
     "people.json:7:30: columns[1].type: unknown type \"Citty\""},
    {"LinesEndInCrLf",
     "{\r\n  \"version\": 1,\r\n  \"table\": \"people\",\r\n  \"quantity\": \"1000\",\r\n  "
     "\"columns\": [\r\n    {\"name\": \"id\", \"type\": \"Incremental\"},\r\n    {\"name\": "
     "\"city\", \"type\": \"Citty\"}\r\n  ]\r\n}\r\n",
     "people.json:7:30: columns[1].type: unknown type \"Citty\""},
    {"UnknownAttribute",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [{\"name\": \"p\", "
     "\"type\": \"Random price\", \"attributes\": {\"From\": \"1\", \"Form\": \"2\"}}]}",
     "people.json:1:125: columns[0].attributes: \"Form\" is not an attribute of \"Random price\"; "
     "it has \"From\", \"To\""},
    {"AttributeWithColon",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [{\"name\": \"n\", "
     "\"type\": \"Incremental\", \"attributes\": {\"Start from:\": \"2\"}}]}",
     "people.json:1:111: columns[0].attributes: \"Start from:\" is not an attribute of "
     "\"Incremental\"; it has \"Start from\""},
    {"AttributeOfTypeWithoutFields",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [{\"name\": \"c\", "
     "\"type\": \"City\", \"attributes\": {\"From\": \"1\"}}]}",
     "people.json:1:104: columns[0].attributes: \"From\" is not an attribute of \"City\"; \"City\" "
     "has no attributes"},
    {"TextsInMessagesAreEscaped", withColumns(R"([{"name": "c", "type": "Ci\nty\"\u0001"}])"),
     "people.json:1:81: columns[0].type: unknown type \"Ci\\nty\\\"\\u0001\""},
    {"TypeCaseMatters",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [{\"name\": \"c\", "
     "\"type\": \"city\"}]}",
     "people.json:1:81: columns[0].type: unknown type \"city\""},
    {"MissingTopLevelKey", "{\"version\": 1, \"table\": \"t\", \"columns\": []}",
     "people.json:1:1: missing key \"quantity\""},
    {"MissingColumnKey",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [{\"name\": \"c\", "
     "\"type\": \"City\"}, {\"name\": \"d\"}]}",
     "people.json:1:90: columns[1]: missing key \"type\""},
    {"QuantityIsANumber", "{\"version\": 1, \"table\": \"t\", \"quantity\": 100, \"columns\": []}",
     "people.json:1:42: quantity: expected a string, found a number"},
    {"NameIsNull",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [{\"name\": null, "
     "\"type\": \"City\"}]}",
     "people.json:1:68: columns[0].name: expected a string, found null"},
    {"TableIsTrue", "{\"table\": true}", "people.json:1:11: table: expected a string, found true"},
    {"ColumnsIsAnObject",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": {}}",
     "people.json:1:58: columns: expected an array, found an object"},
    {"ColumnIsAString",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [\"City\"]}",
     "people.json:1:59: columns[0]: expected an object, found a string"},
    {"AttributesIsAnArray",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [{\"name\": \"n\", "
     "\"type\": \"Number range\", \"attributes\": [\"1\"]}]}",
     "people.json:1:111: columns[0].attributes: expected an object, found an array"},
    {"AttributeIsANumber",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [{\"name\": \"n\", "
     "\"type\": \"Number range\", \"attributes\": {\"To\": 5}}]}",
     "people.json:1:118: columns[0].attributes.\"To\": expected a string, found a number"},
    {"DeepNesting", "{\"table\": " + std::string(100000, '['),
     "people.json:1:11: table: expected a string, found an array"},
    {"DuplicateTopLevelKey", "{\"table\": \"a\", \"table\": \"b\"}",
     "people.json:1:16: duplicate key \"table\""},
    {"DuplicateColumnKey",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [{\"name\": \"a\", "
     "\"type\": \"City\", \"name\": \"b\"}]}",
     "people.json:1:89: columns[0]: duplicate key \"name\""},
    {"DuplicateAttribute",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [{\"name\": \"n\", "
     "\"type\": \"Number range\", \"attributes\": {\"To\": \"1\", \"To\": \"2\"}}]}",
     "people.json:1:123: columns[0].attributes: duplicate key \"To\""},
    {"FutureVersion", "{\"version\": 2}",
     "people.json:1:13: version: 2 is a newer version than this program reads (1)"},
    {"FarFutureVersion", "{\"version\": 100000000000000000000}",
     "people.json:1:13: version: 100000000000000000000 is a newer version than this program reads "
     "(1)"},
    {"VersionZero", "{\"version\": 0}", "people.json:1:13: version: expected 1, found 0"},
    {"NegativeVersion", "{\"version\": -1}", "people.json:1:13: version: expected 1, found -1"},
    {"FractionalVersion", "{\"version\": 1.0}", "people.json:1:13: version: expected 1, found 1.0"},
    {"VersionWithExponent", "{\"version\": 1e0}",
     "people.json:1:13: version: expected 1, found 1e0"},
    {"VersionIsAString", "{\"version\": \"1\"}",
     "people.json:1:13: version: expected the number 1, found a string"},
    {"TooManyColumns", withColumns(repeatedColumns(256)),
     "people.json:1:58: columns: more than 255 columns"},
    {"UnknownTopLevelKey", "{\"version\": 1, \"tabel\": \"t\"}",
     "people.json:1:16: unknown key \"tabel\"; the keys are \"version\", \"table\", \"quantity\", "
     "\"columns\""},
    {"UnknownColumnKey",
     "{\"version\": 1, \"table\": \"t\", \"quantity\": \"1\", \"columns\": [{\"name\": \"a\", "
     "\"typ\": \"City\"}]}",
     "people.json:1:73: columns[0]: unknown key \"typ\"; the keys are \"name\", \"type\", "
     "\"attributes\""},
};

// Each case is reported under its row's name, such as MissingColon, rather than a running number;
// GoogleTest allows only letters, digits and underscores there.
std::string caseName(const auto& info) {
    return info.param.name;
}

class BadDocumentTest : public ::testing::TestWithParam<BadDocument> {};

// Rows also fix how values are echoed: FarFutureVersion repeats a number too large for 64 bits as
// typed, 1.0 and 1e0 are refused though equal to 1, and DeepNesting expects the type error at the
// first of 100000 brackets, column 11, not a nesting or end-of-file message.
TEST_P(BadDocumentTest, IsRefusedWithOneMessageNamingItsPlace) {
    EXPECT_EQ(parseError(GetParam().document), GetParam().message);
}

// caseName is an abbreviated function template, so it is named with its template argument here to
// become a callable the macro can take.
INSTANTIATE_TEST_SUITE_P(Cases, BadDocumentTest, ::testing::ValuesIn(badDocuments),
                         caseName<::testing::TestParamInfo<BadDocument>>);

// One accepted document and the description the reader must give for it, compared with ==.
struct GoodDocument {
    const char* name;
    std::string document;
    TableDescription description;
};

// Texts are listed in the type's field order: in KeysInAnyOrder To comes first in the file, yet
// the expected list is {"1", "2"}.
ColumnDescription column(std::string name, type::Index index, std::vector<std::string> texts) {
    return {std::move(name), &typeAt(index), std::move(texts)};
}

// LeftOutAttributesAreEmpty shows a field with no key still gets a text, the empty one: Number
// range given only To yields {"", "5"}, and Lorem ipsum without attributes yields {""}. In Escapes
// the expected name is a std::string literal, the s suffix, because it starts with a NUL byte at
// which a plain C string would end; the escaped surrogate pair must join into one four-byte
// character.
const std::vector<GoodDocument> goodDocuments{
    {"TheIssuesExample",
     R"({"version": 1, "table": "people", "quantity": "1000", "columns": [
         {"name": "id", "type": "Incremental", "attributes": {"Start from": "1"}},
         {"name": "price", "type": "Random price", "attributes": {"From": "9.99", "To": "19.99"}},
         {"name": "city", "type": "City"}]})",
     {"people",
      "1000",
      {column("id", type::incremental, {"1"}),
       column("price", type::randomPrice, {"9.99", "19.99"}), column("city", type::city, {})}}},
    {"TextsKeptAsTyped",
     withColumns(
         R"([{"name": "  n ", "type": "Number range", "attributes": {"From": "12abc", "To": "  77"}}])"),
     {"t", "1", {column("  n ", type::numberRange, {"12abc", "  77"})}}},
    {"LeftOutAttributesAreEmpty",
     withColumns(R"([{"name": "r", "type": "Number range", "attributes": {"To": "5"}},
                     {"name": "w", "type": "Lorem ipsum"}])"),
     {"t", "1", {column("r", type::numberRange, {"", "5"}), column("w", type::loremIpsum, {""})}}},
    {"EmptyTexts",
     R"({"version": 1, "table": "", "quantity": "", "columns": [
         {"name": "", "type": "Free definable", "attributes": {"Content": ""}}]})",
     {"", "", {column("", type::freeDefinable, {""})}}},
    {"EmptyAttributesOfATypeWithoutFields",
     withColumns(R"([{"name": "c", "type": "City", "attributes": {}}])"),
     {"t", "1", {column("c", type::city, {})}}},
    {"KeysInAnyOrder",
     R"({"columns": [{"attributes": {"To": "2", "From": "1"}, "type": "Number range", "name": "n"}],
         "quantity": "5", "table": "x", "version": 1})",
     {"x", "5", {column("n", type::numberRange, {"1", "2"})}}},
    {"Escapes",
     R"({"version": 1, "table": "a\"b\\c\/d", "quantity": "\b\f\n\r\t", "columns": [
         {"name": "\u0000\u001f\u00e9\u20AC\ud83d\ude00", "type": "City"}]})",
     {"a\"b\\c/d", "\b\f\n\r\t", {column("\0\x1F\u00E9\u20AC\U0001F600"s, type::city, {})}}},
    {"UnicodeAsIs",
     withColumns(R"([{"name": "Straße 東京 😀", "type": "Country"}])"),
     {"t", "1", {column("Straße 東京 😀", type::country, {})}}},
    {"ByteOrderMarkAndWhiteSpace",
     "\xEF\xBB\xBF \r\n\t{\"version\":1,\"table\":\"t\",\"quantity\":\"1\",\"columns\":[]} \n",
     {"t", "1", {}}},
    {"MostColumns",
     withColumns(repeatedColumns(maxColumns)),
     {"t", "1", std::vector<ColumnDescription>(maxColumns, column("c", type::city, {}))}},
};

class GoodDocumentTest : public ::testing::TestWithParam<GoodDocument> {};

TEST_P(GoodDocumentTest, GivesTheDescription) {
    EXPECT_EQ(parseTableDescription(GetParam().document, "good.json"), GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoodDocumentTest, ::testing::ValuesIn(goodDocuments),
                         caseName<::testing::TestParamInfo<GoodDocument>>);

// A column of every type, each field holding a text of its own: its index and the type's.
TableDescription allTypes() {
    // Columns are added in registry order, one per registered type, which the size check in the
    // first round-trip test relies on.
    TableDescription description{"all types", "10", {}};
    for (const DataType* type : dataTypes()) {
        ColumnDescription column{type->name + " column"s, type, {}};
        for (std::size_t i = 0; i < type->fields.size(); ++i)
            column.fieldTexts.push_back(std::to_string(i) + "2abc " + type->name);
        description.columns.push_back(column);
    }
    return description;
}

// Every byte below 0x20, quotes, backslashes, slashes, and UTF-8 of every length.
std::string awkwardText() {
    // Starts with every byte from 0x00 to 0x1F, NUL included; std::string keeps it where a C
    // string would end.
    std::string text;
    for (int c = 0; c < 0x20; ++c)
        text += static_cast<char>(c);
    // Then quote, backslash, slash, DEL, UTF-8 of two, three and four bytes, leading spaces and a
    // number run into letters.
    return text + "\"\\/\x7F \u00E9 \u20AC \U0001F600 " + "  77" + "12abc";
}

TEST(TableDescriptionRoundTrip, EveryTypeWithEveryFieldParsesBack) {
    const TableDescription description = allTypes();
    // Guards against an empty registry, which would let the round trip below pass without testing
    // any type.
    ASSERT_EQ(description.columns.size(), dataTypes().size());
    EXPECT_EQ(parseTableDescription(formatTableDescription(description), "all.json"), description);
}

TEST(TableDescriptionRoundTrip, AwkwardTextsParseBackByteForByte) {
    TableDescription description = allTypes();
    description.table = awkwardText();
    // quantity gets a leading space too, which the round trip must keep.
    description.quantity = " " + awkwardText();
    // Awkward text goes into every text the format holds: table, quantity, each column name and
    // the front of each field text.
    for (ColumnDescription& column : description.columns) {
        column.name += awkwardText();
        for (std::string& text : column.fieldTexts)
            text = awkwardText() + text;
    }
    const std::string document = formatTableDescription(description);
    EXPECT_EQ(parseTableDescription(document, "awkward.json"), description);
    // Every byte below 0x20 except line feed must be written escaped, tab and CR included; the
    // cast to unsigned char lets UTF-8 bytes of 0x80 and above pass, which as plain char may be
    // negative.
    for (const char c : document)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n')
            << "a control character is written as it stands";
}

TEST(TableDescriptionRoundTrip, EmptyFieldsAreLeftOut) {
    const TableDescription description{
        "t",
        "1",
        {column("a", type::numberRange, {"", ""}), column("b", type::randomPrice, {"", "5"})}};
    // A column whose texts are all empty gets no attributes key, and only b's non-empty To is
    // written; the exact text also fixes two-space indents, one column per line and a final line
    // break. Parsing back restores the empty texts.
    const std::string document = formatTableDescription(description);
    EXPECT_EQ(document, R"({
  "version": 1,
  "table": "t",
  "quantity": "1",
  "columns": [
    {"name": "a", "type": "Number range"},
    {"name": "b", "type": "Random price", "attributes": {"To": "5"}}
  ]
}
)");
    EXPECT_EQ(parseTableDescription(document, "t.json"), description);
}

TEST(TableDescriptionRoundTrip, NoColumnsIsAnEmptyArray) {
    const TableDescription description{"t", "1", {}};
    const std::string document = formatTableDescription(description);
    // An empty column list is written as [] on the line before the closing brace.
    EXPECT_NE(document.find("\"columns\": []\n}\n"), std::string::npos) << document;
    EXPECT_EQ(parseTableDescription(document, "t.json"), description);
}

TEST(TableDescriptionRoundTrip, TextsThatAreNotUtf8AreRepairedSoThatTheFileOpens) {
    // The table holds a byte that is not valid UTF-8; unlike the other round trips the bytes don't
    // come back, and the check is that the written file still parses, with the replacement bytes
    // in place.
    const TableDescription description{"a\xFF"
                                       "b",
                                       "1",
                                       {}};
    EXPECT_EQ(parseTableDescription(formatTableDescription(description), "t.json").table,
              "a\xEF\xBF\xBD"
              "b");
}

// Open -> save gives the same file: a canonical document formats to its own bytes.
TEST(TableDescriptionOpenSave, GivesTheSameBytes) {
    // Since output must equal input byte for byte, these texts fix the writer's escape forms:
    // backslash-quote, backslash-n and doubled backslash, and backslash-u with four lowercase hex
    // digits, as in u0000 and u001f, for other control characters.
    const std::string canonical = R"({
  "version": 1,
  "table": "people",
  "quantity": "1000",
  "columns": [
    {"name": "id", "type": "Incremental", "attributes": {"Start from": "1"}},
    {"name": "price", "type": "Random price", "attributes": {"From": "9.99", "To": "19.99"}},
    {"name": "say \"hi\"\n\u0000", "type": "Free definable", "attributes": {"Content": "a\\b\u001f"}},
    {"name": "city", "type": "City"}
  ]
}
)";
    const std::string example = test::readFile(shippedExample);
    // An empty read stops here with a plain failure instead of surfacing as a parse error below.
    ASSERT_FALSE(example.empty());
    for (const std::string& document : {canonical, example})
        EXPECT_EQ(formatTableDescription(parseTableDescription(document, "people.json")), document);
}

TEST(TableDescriptionOpenSave, TheShippedExampleUsesSeveralTypes) {
    const TableDescription example = readTableDescriptionFile(shippedExample);
    std::vector<const DataType*> types;
    for (const ColumnDescription& column : example.columns) {
        // Types are compared by address, so each registry entry counts once however many columns
        // use it.
        if (std::find(types.begin(), types.end(), column.type) == types.end())
            types.push_back(column.type);
    }
    EXPECT_GE(types.size(), 5u);
}

// A folder of its own per test, removed with everything in it.
class DescriptionFileTest : public ::testing::Test {
protected:
    // Created before each test and removed with all it holds afterwards; the name joins the
    // process id and test name, so parallel runs and consecutive tests don't share files.
    DescriptionFileTest() { fs::create_directories(folder_); }
    ~DescriptionFileTest() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // Same "accepted" convention as parseError, but through readTableDescriptionFile, whose
    // messages start with the path as passed in.
    std::string readError(const std::string& name) const {
        try {
            readTableDescriptionFile(path(name));
        } catch (const DescriptionError& error) {
            return error.message;
        }
        return "accepted";
    }

private:
    fs::path folder_ = fs::temp_directory_path() /
                       ("rowsmith-description-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(DescriptionFileTest, ReadsADescriptionAndNamesThePathAsGiven) {
    std::ofstream(path("people.json")) << R"({"version": 1, "table": "t", "quantity": "1",
"columns": [{"name": "c", "type": "Citty"}]})";
    EXPECT_EQ(readError("people.json"),
              path("people.json") + ":2:35: columns[0].type: unknown type \"Citty\"");
    std::ofstream(path("good.json")) << withColumns("[]");
    // The extra parentheses keep the braced initializer's commas from splitting the macro's
    // arguments.
    EXPECT_EQ(readTableDescriptionFile(path("good.json")), (TableDescription{"t", "1", {}}));
}

TEST_F(DescriptionFileTest, AMissingFileGivesTheSystemsText) {
    EXPECT_EQ(readError("missing.json"), path("missing.json") + ": No such file or directory");
}

TEST_F(DescriptionFileTest, ADirectoryIsNotARegularFile) {
    fs::create_directory(path("folder.json"));
    EXPECT_EQ(readError("folder.json"), path("folder.json") + ": not a regular file");
}

// Without a writer, opening a FIFO for reading would wait for good; the suite's time-out ends a
// reader that does.
TEST_F(DescriptionFileTest, AFifoIsRefusedWithoutWaiting) {
    // On failure the errno text shows why the FIFO could not be made.
    ASSERT_EQ(::mkfifo(path("pipe.json").c_str(), 0600), 0) << std::strerror(errno);
    EXPECT_EQ(readError("pipe.json"), path("pipe.json") + ": not a regular file");
}

TEST_F(DescriptionFileTest, AFileLargerThanTheLimitIsRefused) {
    // Creating then resizing gives a file one byte over maxDescriptionBytes without writing
    // content; resize_file fills the new bytes with zeros.
    std::ofstream(path("large.json")).close();
    fs::resize_file(path("large.json"), maxDescriptionBytes + 1);
    EXPECT_EQ(readError("large.json"), path("large.json") + ": larger than 64 MiB");
}

TEST(TableDescriptionSchema, TheShippedFileIsTheOneTheRegistryMakes) {
    const std::string generated = tableDescriptionSchema();
    // On a mismatch the generated schema is written to the temporary folder and the cp command
    // that replaces the shipped file is printed; ADD_FAILURE fails the test without ending it.
    if (test::readFile(shippedSchema) != generated) {
        const fs::path fresh = fs::temp_directory_path() / "table-description.schema.json";
        std::ofstream(fresh, std::ios::binary) << generated;
        ADD_FAILURE() << shippedSchema
                      << " is out of step with the type registry; refresh it:\n  cp " << fresh
                      << " " << shippedSchema;
    }
}

// A case name, which also names its file, the document, and whether both validator and reader must
// accept it.
struct SchemaCase {
    const char* name;
    std::string document;
    bool valid;
};

// What python3-jsonschema says of each document against the shipped schema, one line each:
// "valid" or "invalid: " and why.
std::vector<std::string> validatorVerdicts(const std::vector<SchemaCase>& cases) {
    // One folder per process holds a file per case and is removed once the verdicts are read.
    const fs::path folder =
        fs::temp_directory_path() / ("rowsmith-schema-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // All files follow the script and shipped schema on one command line, each single-quoted for
    // the shell; verdicts are matched to cases by position, so the script must print one line per
    // file in argument order.
    std::string command = "python3 '" + (sourceFolder / "tests/validate_descriptions.py").string() +
                          "' '" + shippedSchema.string() + "'";
    for (const SchemaCase& schemaCase : cases) {
        const fs::path file = folder / (schemaCase.name + ".json"s);
        std::ofstream(file, std::ios::binary) << schemaCase.document;
        command += " '" + file.string() + "'";
    }
    std::vector<std::string> verdicts;
    if (FILE* output = ::popen(command.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, output) != nullptr)
            verdicts.emplace_back(line, std::strcspn(line, "\n"));
        // When popen itself fails, verdicts stays empty and the caller's size check fails instead.
        EXPECT_EQ(::pclose(output), 0) << "the validator failed; is python3-jsonschema installed?";
    }
    fs::remove_all(folder);
    return verdicts;
}

// Only DescriptionError counts as a refusal; any other exception propagates and fails the test.
bool readerAccepts(const std::string& document) {
    try {
        parseTableDescription(document, "case.json");
        return true;
    } catch (const DescriptionError&) {
        return false;
    }
}

TEST(TableDescriptionSchema, ARealValidatorAndTheReaderAgree) {
    const auto withColumn = [](const std::string& column) {
        return withColumns("[" + column + "]");
    };
    // Awkward texts check that the schema accepts the escapes the writer produces for them.
    TableDescription awkward = allTypes();
    awkward.table = awkwardText();
    awkward.columns.front().name = awkwardText();
    // Each invalid case breaks one rule, checked in both schema and reader. UnknownTopLevelKey
    // inserts "tabel": "x", at index 1, right after the opening brace of a valid document.
    const std::vector<SchemaCase> cases{
        {"ShippedExample", test::readFile(shippedExample), true},
        {"EveryType", formatTableDescription(allTypes()), true},
        {"AwkwardTexts", formatTableDescription(awkward), true},
        {"NoColumns", withColumns("[]"), true},
        {"MostColumns", withColumns(repeatedColumns(maxColumns)), true},
        {"EmptyAttributes", withColumn(R"({"name": "c", "type": "City", "attributes": {}})"), true},
        {"UnknownType", withColumn(R"({"name": "c", "type": "Citty"})"), false},
        {"UnknownAttribute",
         withColumn(R"({"name": "p", "type": "Random price", "attributes": {"Form": "1"}})"),
         false},
        {"AttributeOfAnotherType",
         withColumn(R"({"name": "p", "type": "Incremental", "attributes": {"From": "1"}})"), false},
        {"AttributeOfTypeWithoutFields",
         withColumn(R"({"name": "c", "type": "City", "attributes": {"Content": "x"}})"), false},
        {"AttributeIsANumber",
         withColumn(R"({"name": "p", "type": "Number range", "attributes": {"To": 1}})"), false},
        {"MissingName", withColumn(R"({"type": "City"})"), false},
        {"UnknownColumnKey", withColumn(R"({"name": "c", "type": "City", "size": "1"})"), false},
        {"MissingQuantity", R"({"version": 1, "table": "t", "columns": []})", false},
        {"QuantityIsANumber", R"({"version": 1, "table": "t", "quantity": 1, "columns": []})",
         false},
        {"FutureVersion", R"({"version": 2, "table": "t", "quantity": "1", "columns": []})", false},
        {"UnknownTopLevelKey", withColumns("[]").insert(1, R"("tabel": "x", )"), false},
        {"TooManyColumns", withColumns(repeatedColumns(maxColumns + 1)), false},
    };
    const std::vector<std::string> verdicts = validatorVerdicts(cases);
    // A count mismatch means the validator failed or printed other lines, and pairing by index
    // below would be meaningless.
    ASSERT_EQ(verdicts.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Only the exact line "valid" counts; "invalid: " lines carry the validator's reason into
        // the failure message.
        const bool valid = verdicts[i] == "valid";
        EXPECT_EQ(valid, cases[i].valid) << cases[i].name << ": the validator says " << verdicts[i];
        // The reader must reach the same verdict, so schema and reader cannot drift apart
        // unnoticed on these cases.
        EXPECT_EQ(readerAccepts(cases[i].document), cases[i].valid) << cases[i].name;
    }
}

} // namespace
} // namespace rowsmith
