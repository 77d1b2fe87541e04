#pragma once

// A small model of how MariaDB's lexer reads an SQL text in the server's default mode (backslash
// escapes on, ANSI_QUOTES off), to read back what the SQL writer produced. Plain code without Qt or
// the project's headers, so that a unit test can use it too.
//
// It knows: blanks (space, tab, LF, VT, FF, CR) between tokens; words (ASCII letters, digits, "_",
// "$" and bytes from 0x80); quoted identifiers between backticks, "``" standing for one backtick;
// string literals between apostrophes or double quotes, the quote doubled standing for itself and
// a backslash escaping the next byte by MariaDB's table (see sqlEscape); every other byte as a
// punctuation token of its own. Comments ("#", "-- ", "/*") are not modelled: reading fails there.

#include <string>
#include <string_view>
#include <vector>

namespace rowsmith::fuzz {

enum class SqlTokenKind { Word, Identifier, String, Punctuation };

struct SqlToken {
    SqlTokenKind kind;
    // A word or punctuation as written; the name of an identifier and the value of a string, with
    // their quoting undone.
    std::string text;
    bool operator==(const SqlToken&) const = default;
};

struct SqlReading {
    std::vector<SqlToken> tokens;
    // Empty when the whole text was read; else why reading stopped (the tokens before it stay).
    std::string error;
};

SqlReading readSql(std::string_view text);

// What "\c" stands for inside a string literal: NUL for 0, backspace for b, LF for n, CR for r,
// tab for t, Ctrl-Z (0x1A) for Z; "\%" and "\_" keep their backslash (they are meant for LIKE
// patterns); any other byte, the apostrophe, the double quote and the backslash among them, stands
// for itself. Case matters: "\B" is "B".
std::string sqlEscape(char c);

// A token for messages: its kind and its text as a C literal.
std::string describe(const SqlToken& token);

} // namespace rowsmith::fuzz
