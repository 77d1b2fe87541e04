/*
 * Supplies the SQL pieces of a RowFormat: backtick-quoted identifiers and apostrophe-quoted string
 * literals, with an edit function choosing each byte's replacement.
 */
#include "core/sqltext.h"

#include "core/textedit.h"

namespace rowsmith {

namespace {

TextEdit sqlStringEdit(std::string_view text, std::size_t i) {
    // Both the apostrophe and the backslash are doubled, as MariaDB and MySQL by default read a
    // backslash inside a string literal as an escape.
    switch (text[i]) {
    case '\'':
        return {"''"};
    case '\\':
        return {"\\\\"};
    default:
        return {};
    }
}

TextEdit sqlIdentifierEdit(std::string_view text, std::size_t i) {
    return {text[i] == '`' ? "``" : ""};
}

bool isPlainSqlString(std::string_view value) {
    // Must flag exactly the bytes sqlStringEdit rewrites, since a value judged plain is left as it
    // is.
    return isPlain(value, [](ByteVector bytes) { return (bytes == '\'') | (bytes == '\\'); });
}

// Quotes a value appended at from, the bytes of a string literal between its apostrophes.
void quoteSqlString(std::string& out, std::size_t from, std::string& scratch) {
    editInPlace(out, from, scratch, isPlainSqlString, sqlStringEdit);
}

} // namespace

void appendSqlIdentifier(std::string& out, std::string_view name) {
    out += '`';
    appendEdited(out, name, sqlIdentifierEdit);
    out += '`';
}

RowFormat sqlRowFormat(std::string_view table, const std::vector<std::string>& columns) {
    RowFormat format;
    format.rowStart = "INSERT ";
    appendSqlIdentifier(format.rowStart, table);
    format.rowStart += " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            format.rowStart += ',';
        appendSqlIdentifier(format.rowStart, columns[i]);
    }
    format.rowStart += ") VALUES(";
    // Example: columns a, b give valueStarts "'" and ",'", so a row reads VALUES('x','y'); opening
    // and closing stay empty.
    for (std::size_t i = 0; i < columns.size(); ++i)
        format.valueStarts.emplace_back(i == 0 ? "'" : ",'");
    format.valueEnd = "'";
    format.rowEnd = "); \r\n";
    format.quoteValue = quoteSqlString;
    format.isPlainValue = isPlainSqlString;
    return format;
}

} // namespace rowsmith
