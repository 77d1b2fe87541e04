#pragma once

// Strict JSON (RFC 8259), read one token at a time by a caller that knows the shape it expects,
// so that no tree of the document is built and no nesting recurses; and JSON strings written.
//
// The reader takes UTF-8 only: a byte that is not part of well-formed UTF-8 is an error, and so is
// a \u escape of a lone surrogate. A UTF-8 byte-order mark at the start is skipped. Strings are
// given as UTF-8 bytes, \u0000 as a NUL byte. Errors carry the byte offset of their place, which
// jsonPlaceAt turns into a line and column.

#include <cstddef>
#include <string>
#include <string_view>

namespace rowsmith {

// What the document holds at a place, and an error's place and text ("expected ':'").
struct JsonError {
    std::size_t offset;
    std::string what;
};

// The line and column of a byte offset, both counted from 1. Columns count characters (code
// points), not bytes, as an editor shows them; a line ends at LF, CR LF or a lone CR.
struct JsonPlace {
    std::size_t line;
    std::size_t column;
};
JsonPlace jsonPlaceAt(std::string_view document, std::size_t offset);

enum class JsonKind { object, array, string, number, literal, end, invalid };

class JsonReader final {
public:
    explicit JsonReader(std::string_view document);

    // The kind of the value that comes next, after white space, and its offset.
    JsonKind peek();
    std::size_t offset() {
        skipWhiteSpace();
        return at_;
    }
    // What comes next as an error names what it found: "an object", "a string", "true", "the end
    // of the file", ...; throws JsonError where no value begins.
    std::string_view peekName();

    // Each reads a value of its kind, which must come next (peek), or throws JsonError.
    std::string readString();
    // The number's text as written; throws on a number that does not follow the grammar.
    std::string_view readNumber();

    // An object: beginObject, then nextKey until it gives false; after each key the caller reads
    // the member's value. keyOffset is the place of the key.
    void beginObject();
    bool nextKey(std::string& key, std::size_t& keyOffset);
    // An array: beginArray, then nextItem until it gives false; after each the caller reads the
    // item.
    void beginArray();
    bool nextItem();

    // Throws unless nothing but white space is left.
    void end();

private:
    void skipWhiteSpace();
    [[noreturn]] void fail(std::string what) const;
    [[noreturn]] void failAt(std::size_t offset, std::string what) const;
    std::string_view peekLiteral();
    void expect(char c, std::string_view what);
    // Ends the open object or array at close and gives false, or reads the ',' that comes before
    // each member or item but the first and gives true.
    bool continueUntil(char close, std::string_view expected);
    void readEscape(std::string& out);
    unsigned readHex4();
    void readUtf8(std::string& out);

    std::string_view document_;
    std::size_t at_ = 0;
    // Per open object or array, whether it has had a member or item yet.
    std::string firsts_;
};

// text as a JSON string, quotes included: '"' and '\' escaped, control characters as \b \f \n \r
// \t or \u00XX, every other byte as it stands.
void appendJsonString(std::string& out, std::string_view text);

} // namespace rowsmith
