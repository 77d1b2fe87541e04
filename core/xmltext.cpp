#include "core/xmltext.h"

#include "core/textedit.h"
#include "core/utf8.h"

#include <unordered_set>

namespace rowsmith {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameByte(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// The length of the UTF-8 sequence at i when it encodes a character an XML document may hold,
// else 0: U+FFFE and U+FFFF (EF BF BE, EF BF BF) are well-formed, but no XML characters.
std::size_t xmlCharacterLength(std::string_view text, std::size_t i) {
    const std::size_t length = utf8SequenceLength(text, i);
    const bool nonCharacter = length == 3 && text.substr(i, 2) == "\xEF\xBF" &&
                              static_cast<unsigned char>(text[i + 2]) >= 0xBE;
    return nonCharacter ? 0 : length;
}

TextEdit asciiAttributeEdit(char c) {
    switch (c) {
    case '&':
        return {"&amp;"};
    case '<':
        return {"&lt;"};
    case '>':
        return {"&gt;"};
    case '"':
        return {"&quot;"};
    case '\t':
        return {"&#9;"};
    case '\n':
        return {"&#10;"};
    case '\r':
        return {"&#13;"};
    default:
        return {static_cast<unsigned char>(c) < 0x20 ? replacementCharacter : ""};
    }
}

TextEdit xmlAttributeEdit(std::string_view text, std::size_t i) {
    if (static_cast<unsigned char>(text[i]) < 0x80)
        return asciiAttributeEdit(text[i]);
    const std::size_t length = xmlCharacterLength(text, i);
    if (length == 0)
        return {replacementCharacter};
    return {"", length};
}

bool isPlainXmlValue(std::string_view value) {
    // Control characters and, being below 0 as signed bytes, every byte of a multibyte one.
    return isPlain(value, [](ByteVector bytes) {
        return (bytes < 0x20) | (bytes == '&') | (bytes == '<') | (bytes == '>') | (bytes == '"');
    });
}

// Quotes a value appended at from, the text between the double quotes of an attribute.
void quoteXmlAttributeValue(std::string& out, std::size_t from, std::string& scratch) {
    editInPlace(out, from, scratch, isPlainXmlValue, xmlAttributeEdit);
}

} // namespace

std::string sanitizeName(std::string_view name) {
    std::string clean;
    for (const char c : name) {
        if (isNameByte(c))
            clean += c;
    }
    return clean;
}

std::string xmlName(std::string_view name) {
    std::string clean = sanitizeName(name);
    // An attribute named "xmlns" would declare a namespace instead of holding a value.
    if (clean.empty() || !(isAsciiLetter(clean[0]) || clean[0] == '_') || clean == "xmlns")
        clean.insert(0, 1, '_');
    return clean;
}

std::vector<std::string> xmlAttributeNames(const std::vector<std::string>& columnNames) {
    std::vector<std::string> names;
    std::unordered_set<std::string> taken;
    for (const std::string& columnName : columnNames) {
        const std::string base = xmlName(columnName);
        std::string name = base;
        for (int suffix = 2; taken.contains(name); ++suffix)
            name = base + '_' + std::to_string(suffix);
        taken.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}

RowFormat xmlRowFormat(std::string_view table, const std::vector<std::string>& columns) {
    RowFormat format;
    const std::string root = xmlName(table);
    format.opening = "<" + root + ">";
    format.rowStart = "<line ";
    for (const std::string& name : xmlAttributeNames(columns))
        format.valueStarts.push_back(name + "=\"");
    format.valueEnd = "\" ";
    format.rowEnd = "/>";
    format.closing = "</" + root + ">";
    format.quoteValue = quoteXmlAttributeValue;
    format.isPlainValue = isPlainXmlValue;
    return format;
}

} // namespace rowsmith
