/*
 * Splits an SQL text into word, quoted identifier, string and punctuation tokens, and stops with
 * an error at a comment or an unclosed quote. readSql walks the text once, choosing each token by
 * its first byte. Quoted tokens go to readQuoted, which moves the shared index past the closing
 * quote and undoes the quoting, using sqlEscape for backslash escapes in strings only. describe
 * names a token's kind from a table kept in SqlTokenKind's order.
 */
#include "fuzz/sqllexer.h"

#include "fuzz/fuzzcheck.h"

namespace rowsmith::fuzz {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

bool startsComment(std::string_view rest) {
    if (rest.starts_with("#") || rest.starts_with("/*"))
        return true;
    // "--" opens a comment only when a blank or a control character, or the end, follows.
    return rest.starts_with("--") &&
           (rest.size() == 2 || static_cast<unsigned char>(rest[2]) <= 0x20);
}

// Reads the quoted text that starts at text[i] (the opening quote) up to its closing quote. A
// doubled quote stands for one; with backslashes on, a backslash escapes the next byte.
bool readQuoted(std::string_view text, std::size_t& i, bool backslashes, std::string& value) {
    const char quote = text[i];
    for (++i; i < text.size(); ++i) {
        const char c = text[i];
        if (backslashes && c == '\\') {
            // A backslash as the last byte leaves the quote unclosed, so reading fails.
            if (++i == text.size())
                return false;
            value += sqlEscape(text[i]);
        } else if (c == quote) {
            // In 'it''s' the apostrophe after "it" is followed by another, so one apostrophe is
            // kept and both are skipped.
            if (i + 1 < text.size() && text[i + 1] == quote) {
                value += quote;
                ++i;
            } else {
                // Steps past the closing quote so that readSql goes on at the next byte.
                ++i;
                return true;
            }
        } else {
            value += c;
        }
    }
    return false;
}

} // namespace

std::string sqlEscape(char c) {
    switch (c) {
    case '0':
        return std::string(1, '\0');
    case 'b':
        return "\b";
    case 'n':
        return "\n";
    case 'r':
        return "\r";
    case 't':
        return "\t";
    case 'Z':
        return "\x1A";
    case '%':
        return "\\%";
    case '_':
        return "\\_";
    default:
        return std::string(1, c);
    }
}

SqlReading readSql(std::string_view text) {
    SqlReading reading;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isBlank(c)) {
            ++i;
        } else if (startsComment(text.substr(i))) {
            reading.error = "a comment at byte " + std::to_string(i) + " (not modelled)";
            return reading;
        } else if (c == '`' || c == '\'' || c == '"') {
            const std::size_t start = i;
            SqlToken token{c == '`' ? SqlTokenKind::Identifier : SqlTokenKind::String, {}};
            // Only strings take backslash escapes; inside backticks a backslash stays as written.
            if (!readQuoted(text, i, c != '`', token.text)) {
                reading.error = "the quote at byte " + std::to_string(start) + " is not closed";
                return reading;
            }
            reading.tokens.push_back(std::move(token));
        } else if (isWordByte(c)) {
            const std::size_t start = i;
            // A word runs to the first byte that is not a word byte, so "VALUES(" gives VALUES,
            // then "(".
            while (i < text.size() && isWordByte(text[i]))
                ++i;
            reading.tokens.push_back(
                {SqlTokenKind::Word, std::string(text.substr(start, i - start))});
        } else {
            reading.tokens.push_back({SqlTokenKind::Punctuation, std::string(1, c)});
            ++i;
        }
    }
    return reading;
}

std::string describe(const SqlToken& token) {
    // The entries follow SqlTokenKind's order (Word, Identifier, String, Punctuation), which the
    // cast indexes by.
    static const char* const kinds[] = {"word", "identifier", "string", "punctuation"};
    return kinds[static_cast<int>(token.kind)] + (" " + quoted(token.text));
}

} // namespace rowsmith::fuzz
