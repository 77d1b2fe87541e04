/*
 * Reads strict JSON token by token and writes JSON strings. JsonReader keeps a cursor at_ into the
 * document and, in firsts_, one character per open object or array. Each read skips white space,
 * checks what must come next and advances, or throws JsonError with a byte offset. The caller
 * drives nesting with beginObject then nextKey, or beginArray then nextItem, reading each value in
 * between. Strings come out as checked UTF-8 with escapes decoded, and jsonPlaceAt turns an error
 * offset into a line and column.
 */
#include "core/json.h"

#include "core/utf8.h"

#include <cstdio>

namespace rowsmith {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view lowerHexDigits = "0123456789abcdef";

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Bytes of the form 10xxxxxx continue a multibyte sequence; jsonPlaceAt gives them no column, so a
// column counts code points.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Two uppercase hex digits of value's low byte: 0x1F gives "1F", and 0xD83D gives "3D".
std::string hexByte(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

// Encodes one code point in one to four bytes by its range: 0xE9 is below 0x800, so it becomes
// 0xC0|3 = 0xC3 and then 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, unsigned codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | codePoint >> 6);
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | codePoint >> 12);
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | codePoint >> 18);
        out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool isHighSurrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(unsigned unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string unpairedSurrogate(unsigned unit) {
    return "unpaired surrogate \\u" + hexByte(unit >> 8) + hexByte(unit);
}

} // namespace

JsonPlace jsonPlaceAt(std::string_view document, std::size_t offset) {
    JsonPlace place{1, 1};
    // An offset past the document's end stops at its end.
    for (std::size_t i = 0; i < offset && i < document.size(); ++i) {
        const char c = document[i];
        const bool endsLine = c == '\n' || (c == '\r' && document.substr(i + 1, 1) != "\n");
        if (endsLine) {
            ++place.line;
            place.column = 1;
        } else if (!isContinuationByte(c) && c != '\r') {
            ++place.column;
        }
    }
    return place;
}

JsonReader::JsonReader(std::string_view document) : document_(document) {
    // Only at_ moves past the mark, so every offset, in errors too, still counts its three bytes.
    if (document_.starts_with(byteOrderMark))
        at_ = byteOrderMark.size();
}

void JsonReader::skipWhiteSpace() {
    while (at_ < document_.size() && isWhiteSpace(document_[at_]))
        ++at_;
}

void JsonReader::fail(std::string what) const {
    failAt(at_, std::move(what));
}

void JsonReader::failAt(std::size_t offset, std::string what) const {
    throw JsonError{offset, std::move(what)};
}

// Looks only at the first character and consumes nothing but white space; a '-' or a digit says
// number even where readNumber would later reject it.
JsonKind JsonReader::peek() {
    skipWhiteSpace();
    if (at_ == document_.size())
        return JsonKind::end;
    const char c = document_[at_];
    if (c == '{')
        return JsonKind::object;
    if (c == '[')
        return JsonKind::array;
    if (c == '"')
        return JsonKind::string;
    if (c == '-' || isDigit(c))
        return JsonKind::number;
    if (!peekLiteral().empty())
        return JsonKind::literal;
    return JsonKind::invalid;
}

std::string_view JsonReader::peekName() {
    switch (peek()) {
    case JsonKind::object:
        return "an object";
    case JsonKind::array:
        return "an array";
    case JsonKind::string:
        return "a string";
    case JsonKind::number:
        return "a number";
    case JsonKind::literal:
        return peekLiteral();
    case JsonKind::end:
        return "the end of the file";
    case JsonKind::invalid:
        break;
    }
    fail("expected a value");
}

std::string_view JsonReader::peekLiteral() {
    skipWhiteSpace();
    for (const std::string_view literal : {"true", "false", "null"}) {
        if (document_.substr(at_).starts_with(literal))
            return literal;
    }
    return {};
}

void JsonReader::expect(char c, std::string_view what) {
    skipWhiteSpace();
    if (at_ == document_.size() || document_[at_] != c)
        fail("expected " + std::string(what));
    ++at_;
}

std::string JsonReader::readString() {
    expect('"', "a string");
    // The opening quote's offset, where an unterminated string is reported.
    const std::size_t start = at_ - 1;
    std::string out;
    for (;;) {
        if (at_ == document_.size())
            failAt(start, "unterminated string");
        const char c = document_[at_];
        if (c == '"') {
            ++at_;
            return out;
        }
        if (c == '\\') {
            readEscape(out);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            fail("control character 0x" + hexByte(static_cast<unsigned char>(c)) +
                 " in a string; write it as an escape such as \\n or \\u00" +
                 hexByte(static_cast<unsigned char>(c)));
        } else {
            readUtf8(out);
        }
    }
}

void JsonReader::readUtf8(std::string& out) {
    // A length of 0 marks a byte that starts no well-formed sequence; a good sequence is copied as
    // it stands.
    const std::size_t length = utf8SequenceLength(document_, at_);
    if (length == 0)
        fail("invalid UTF-8 byte 0x" + hexByte(static_cast<unsigned char>(document_[at_])));
    out.append(document_.substr(at_, length));
    at_ += length;
}

void JsonReader::readEscape(std::string& out) {
    // Errors of the escape point at its backslash. At the document's end c becomes '\0', which
    // takes the default branch.
    const std::size_t start = at_;
    ++at_;
    const char c = at_ < document_.size() ? document_[at_] : '\0';
    ++at_;
    switch (c) {
    case '"':
    case '\\':
    case '/':
        out += c;
        return;
    case 'b':
        out += '\b';
        return;
    case 'f':
        out += '\f';
        return;
    case 'n':
        out += '\n';
        return;
    case 'r':
        out += '\r';
        return;
    case 't':
        out += '\t';
        return;
    case 'u':
        break;
    default:
        failAt(start, "invalid escape; the escapes are \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX");
    }
    const unsigned unit = readHex4();
    if (isLowSurrogate(unit))
        failAt(start, unpairedSurrogate(unit));
    if (!isHighSurrogate(unit)) {
        appendUtf8(out, unit);
        return;
    }
    if (!document_.substr(at_).starts_with("\\u"))
        failAt(start, unpairedSurrogate(unit));
    at_ += 2;
    const unsigned low = readHex4();
    if (!isLowSurrogate(low))
        failAt(start, unpairedSurrogate(unit));
    appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
}

// Exactly four digits of either case, highest first; at_ moves with each digit, so a bad one is
// reported at its own place.
unsigned JsonReader::readHex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
        const int digit = at_ < document_.size() ? hexValue(document_[at_]) : -1;
        if (digit < 0)
            fail("expected four hexadecimal digits after \\u");
        value = value << 4 | static_cast<unsigned>(digit);
    }
    return value;
}

// Optional '-', then a lone 0 or digits, an optional fraction, an optional signed exponent:
// "-0.5e+3" is read whole, "01" reads only "0" and leaves the 1, and "-" or "1." fails at the
// number's start.
std::string_view JsonReader::readNumber() {
    skipWhiteSpace();
    const std::size_t start = at_;
    const auto digits = [&] {
        const std::size_t first = at_;
        while (at_ < document_.size() && isDigit(document_[at_]))
            ++at_;
        if (at_ == first)
            failAt(start, "invalid number");
    };
    // Steps over one of the characters in any, if one comes next.
    const auto skip = [&](std::string_view any) {
        const bool found =
            at_ < document_.size() && any.find(document_[at_]) != std::string_view::npos;
        at_ += found ? 1 : 0;
        return found;
    };
    skip("-");
    if (!skip("0"))
        digits();
    if (skip("."))
        digits();
    if (skip("eE")) {
        skip("+-");
        digits();
    }
    return document_.substr(start, at_ - start);
}

void JsonReader::beginObject() {
    expect('{', "an object");
    firsts_ += '1';
}

bool JsonReader::nextKey(std::string& key, std::size_t& keyOffset) {
    if (!continueUntil('}', "',' or '}'"))
        return false;
    skipWhiteSpace();
    // Only a double-quoted key may follow; keyOffset is its opening quote.
    if (at_ == document_.size() || document_[at_] != '"')
        fail("expected a key in double quotes");
    keyOffset = at_;
    key = readString();
    expect(':', "':'");
    return true;
}

void JsonReader::beginArray() {
    expect('[', "an array");
    firsts_ += '1';
}

bool JsonReader::nextItem() {
    return continueUntil(']', "',' or ']'");
}

bool JsonReader::continueUntil(char close, std::string_view expected) {
    // The level's flag is cleared first, so every later call needs a comma. On the close character
    // the level is popped, so "{}" gives false at once; in "{,}" no comma is wanted first, and the
    // missing key is what fails.
    const bool first = firsts_.back() == '1';
    firsts_.back() = '0';
    skipWhiteSpace();
    if (at_ < document_.size() && document_[at_] == close) {
        ++at_;
        firsts_.pop_back();
        return false;
    }
    if (!first)
        expect(',', expected);
    return true;
}

void JsonReader::end() {
    skipWhiteSpace();
    if (at_ != document_.size())
        fail("expected the end of the file after the document");
}

// Escapes byte by byte, so multibyte UTF-8 passes unchanged.
void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20)
                out += {'\\', 'u', '0', '0', lowerHexDigits[byte >> 4], lowerHexDigits[byte & 0xF]};
            else
                out += c;
        }
    }
    out += '"';
}

} // namespace rowsmith
