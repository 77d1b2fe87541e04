#include "core/sqltext.h"

#include "core/textedit.h"

namespace rowsmith {

namespace {

TextEdit sqlStringEdit(std::string_view text, std::size_t i) {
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
    return isPlain(value, [](ByteVector bytes) { return (bytes == '\'') | (bytes == '\\'); });
}

constexpr std::string_view statementEnd = "); \r\n";

// The statement with every value edited as it needs.
void appendEditedStatement(std::string& out, std::string_view head,
                           std::span<const std::string> values) {
    out += head;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ',';
        appendSqlString(out, values[i]);
    }
    out += statementEnd;
}

} // namespace

void appendSqlString(std::string& out, std::string_view value) {
    out += '\'';
    if (isPlainSqlString(value))
        out.append(value);
    else
        appendEdited(out, value, sqlStringEdit);
    out += '\'';
}

void appendSqlIdentifier(std::string& out, std::string_view name) {
    out += '`';
    appendEdited(out, name, sqlIdentifierEdit);
    out += '`';
}

std::string sqlStatementHead(std::string_view table, const std::vector<std::string>& columns) {
    std::string head = "INSERT ";
    appendSqlIdentifier(head, table);
    head += " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            head += ',';
        appendSqlIdentifier(head, columns[i]);
    }
    head += ") VALUES(";
    return head;
}

// A statement of plain values (the usual case) is copied into room made for all of it at once.
void appendSqlStatement(std::string& out, std::string_view head,
                        std::span<const std::string> values) {
    std::size_t size = head.size() + statementEnd.size() + values.size() * 3;
    for (const std::string& value : values) {
        if (!isPlainSqlString(value))
            return appendEditedStatement(out, head, values);
        size += value.size();
    }
    // No comma before the first value.
    char* at = appendRoom(out, values.empty() ? size : size - 1);
    at = put(at, head);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            *at++ = ',';
        *at++ = '\'';
        at = put(at, values[i]);
        *at++ = '\'';
    }
    put(at, statementEnd);
}

} // namespace rowsmith
