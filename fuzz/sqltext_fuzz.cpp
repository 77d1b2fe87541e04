// Fuzz target "sqltext": an INSERT statement built with the row format of core/sqltext.h, read back
// with the model of MariaDB's lexer in sqllexer.h, gives exactly the table name, the column names
// and the values.
//
// Input: texts cut by splitFields (fuzzcheck.h): the table name, then a column name and its value
// in turn; a last name without a value gets the empty value. At most 255 columns, as in the window.
#include "core/sqltext.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/sqllexer.h"
#include "tests/support/textoracles.h"

namespace {

using rowsmith::fuzz::propertyFailed;
using rowsmith::fuzz::quoted;
using rowsmith::fuzz::readSql;
using rowsmith::fuzz::SqlToken;
using rowsmith::fuzz::SqlTokenKind;

constexpr std::string_view target = "sqltext";
constexpr std::size_t maxColumns = 255;

std::string describe(const std::vector<SqlToken>& tokens) {
    std::string out;
    for (const SqlToken& token : tokens)
        out += "\n    " + rowsmith::fuzz::describe(token);
    return out;
}

// text must read as exactly the tokens expected.
void expectReading(std::string_view what, const std::string& text,
                   const std::vector<SqlToken>& expected) {
    const rowsmith::fuzz::SqlReading reading = readSql(text);
    if (!reading.error.empty())
        propertyFailed(target, std::string(what) + " does not read to its end: " + reading.error +
                                   "\n  text " + quoted(text));
    if (reading.tokens != expected)
        propertyFailed(target, std::string(what) + " reads as something else\n  text " +
                                   quoted(text) + "\n  tokens" + describe(reading.tokens) +
                                   "\n  expected" + describe(expected));
}

// The lexer model against readings that MariaDB's documentation gives (a MariaDB 10.11 server
// read these texts the same way when tried), so that a wrong model cannot pass a wrong writer.
void checkTheModel() {
    const std::pair<std::string, std::string> strings[] = {
        {"'it''s'", "it's"},
        {"'it\\'s'", "it's"},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
        {"'\\\"'", "\""},
        {"'a\\\\b'", "a\\b"},
        {std::string("'\\0'"), std::string(1, '\0')},
        {"'\\b\\n\\r\\t\\Z'", "\b\n\r\t\x1A"},
        {"'\\%\\_'", "\\%\\_"},
        {"'\\x\\B\\N\\q\\`'", "xBNq`"},
        {"'`\"-- #/*'", "`\"-- #/*"},
        {"''", ""},
    };
    for (const auto& [text, value] : strings)
        expectReading("model check", text, {{SqlTokenKind::String, value}});
    expectReading("model check", "`a``b'\\`", {{SqlTokenKind::Identifier, "a`b'\\"}});
    expectReading("model check", "INSERT `t` (`a`) VALUES('1'); \r\n",
                  {{SqlTokenKind::Word, "INSERT"},
                   {SqlTokenKind::Identifier, "t"},
                   {SqlTokenKind::Punctuation, "("},
                   {SqlTokenKind::Identifier, "a"},
                   {SqlTokenKind::Punctuation, ")"},
                   {SqlTokenKind::Word, "VALUES"},
                   {SqlTokenKind::Punctuation, "("},
                   {SqlTokenKind::String, "1"},
                   {SqlTokenKind::Punctuation, ")"},
                   {SqlTokenKind::Punctuation, ";"}});
    for (const char* unclosed : {"'abc", "'abc\\'", "'a''", "`a", "`a``", "\"a\\"}) {
        if (readSql(unclosed).error.empty())
            propertyFailed(target, "the lexer model reads the unclosed " + quoted(unclosed));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    checkTheModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> fields = rowsmith::fuzz::splitFields(data, size);
    const std::string table = fields.empty() ? std::string() : fields[0];
    std::vector<std::string> columns;
    std::vector<std::string> values;
    for (std::size_t i = 1; i < fields.size() && columns.size() < maxColumns; i += 2) {
        columns.push_back(fields[i]);
        values.push_back(i + 1 < fields.size() ? fields[i + 1] : std::string());
    }

    // Each piece on its own.
    std::string text;
    rowsmith::appendSqlIdentifier(text, table);
    expectReading("the table name", text, {{SqlTokenKind::Identifier, table}});
    for (const std::string& column : columns) {
        text.clear();
        rowsmith::appendSqlIdentifier(text, column);
        expectReading("a column name", text, {{SqlTokenKind::Identifier, column}});
    }
    for (const std::string& value : values) {
        text = "x";
        rowsmith::test::appendSqlString(text, value);
        if (text[0] != 'x')
            propertyFailed(target, "appendSqlString changes what stands before it");
        expectReading("a value", text.substr(1), {{SqlTokenKind::String, value}});
    }

    // The whole statement.
    const rowsmith::RowFormat format = rowsmith::sqlRowFormat(table, columns);
    std::string statement = "x";
    rowsmith::test::appendRow(statement, format, values);
    if (statement.compare(0, 1 + format.rowStart.size(), "x" + format.rowStart) != 0)
        propertyFailed(target, "appendRow does not append the statement's start as it is: " +
                                   quoted(statement));
    statement.erase(0, 1);
    if (!statement.starts_with("INSERT ") || !statement.ends_with("); \r\n"))
        propertyFailed(target,
                       "the statement is not \"INSERT ...); \\r\\n\": " + quoted(statement));
    std::vector<SqlToken> expected = {{SqlTokenKind::Word, "INSERT"},
                                      {SqlTokenKind::Identifier, table},
                                      {SqlTokenKind::Punctuation, "("}};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            expected.push_back({SqlTokenKind::Punctuation, ","});
        expected.push_back({SqlTokenKind::Identifier, columns[i]});
    }
    expected.push_back({SqlTokenKind::Punctuation, ")"});
    expected.push_back({SqlTokenKind::Word, "VALUES"});
    expected.push_back({SqlTokenKind::Punctuation, "("});
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            expected.push_back({SqlTokenKind::Punctuation, ","});
        expected.push_back({SqlTokenKind::String, values[i]});
    }
    expected.push_back({SqlTokenKind::Punctuation, ")"});
    expected.push_back({SqlTokenKind::Punctuation, ";"});
    expectReading("the statement", statement, expected);
    return 0;
}
