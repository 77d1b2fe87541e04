// Fuzz target "xmlrow": a row element built with the row format of core/xmltext.h, parsed by
// libxml2 strictly and namespace-aware, gives every attribute the name and the value that an
// independent model of the documented rules expects.
//
// Input: texts cut by splitFields (fuzzcheck.h): a column name and its value in turn; a last name
// without a value gets the empty value. At most 32 columns: enough for every naming rule, and ten
// times as many runs a second as with the window's 255.
#include "core/xmltext.h"
#include "fuzz/fuzzcheck.h"
#include "tests/support/textoracles.h"

#include <cstdarg>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <set>

namespace {

using rowsmith::fuzz::propertyFailed;
using rowsmith::fuzz::quoted;

constexpr std::string_view target = "xmlrow";
constexpr std::size_t maxColumns = 32;
constexpr std::string_view replacement = "\xEF\xBF\xBD"; // U+FFFD

// --- The model -----------------------------------------------------------------------------------

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The name of one column: its ASCII letters, digits and "_"; "_" in front when that is empty, does
// not start with a letter or "_", or is "xmlns", which a namespace-aware parser would read as a
// namespace declaration.
std::string expectedName(std::string_view column) {
    std::string name;
    for (const char c : column) {
        if (isLetter(c) || (c >= '0' && c <= '9') || c == '_')
            name += c;
    }
    if (name.empty() || !(isLetter(name[0]) || name[0] == '_') || name == "xmlns")
        name = "_" + name;
    return name;
}

// The names of all columns: a name already given gets "_2", "_3", ... until it is new.
std::vector<std::string> expectedNames(const std::vector<std::string>& columns) {
    std::vector<std::string> names;
    std::set<std::string> given;
    for (const std::string& column : columns) {
        const std::string base = expectedName(column);
        std::string name = base;
        for (int n = 2; given.count(name) != 0; ++n)
            name = base + "_" + std::to_string(n);
        given.insert(name);
        names.push_back(name);
    }
    return names;
}

// The length of the well-formed UTF-8 sequence at text[i] by the table of the Unicode standard
// (chapter 3, "Well-Formed UTF-8 Byte Sequences"), or 0.
std::size_t wellFormedLength(std::string_view text, std::size_t i) {
    const auto byteAt = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<int>(static_cast<unsigned char>(text[i + k])) : -1;
    };
    const auto in = [](int byte, int low, int high) { return byte >= low && byte <= high; };
    const int first = byteAt(0);
    const bool tail1 = in(byteAt(1), 0x80, 0xBF);
    const bool tail2 = in(byteAt(2), 0x80, 0xBF);
    const bool tail3 = in(byteAt(3), 0x80, 0xBF);
    if (in(first, 0xC2, 0xDF))
        return tail1 ? 2 : 0;
    if (first == 0xE0)
        return in(byteAt(1), 0xA0, 0xBF) && tail2 ? 3 : 0;
    if (in(first, 0xE1, 0xEC) || in(first, 0xEE, 0xEF))
        return tail1 && tail2 ? 3 : 0;
    if (first == 0xED)
        return in(byteAt(1), 0x80, 0x9F) && tail2 ? 3 : 0;
    if (first == 0xF0)
        return in(byteAt(1), 0x90, 0xBF) && tail2 && tail3 ? 4 : 0;
    if (in(first, 0xF1, 0xF3))
        return tail1 && tail2 && tail3 ? 4 : 0;
    if (first == 0xF4)
        return in(byteAt(1), 0x80, 0x8F) && tail2 && tail3 ? 4 : 0;
    return 0;
}

// The value as a parser gives it back: every character an XML document can hold as it is (tab, LF,
// CR and the markup characters among them), and U+FFFD for every byte of anything else: control
// characters, bytes that are not well-formed UTF-8, U+FFFE and U+FFFF.
std::string expectedValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size();) {
        const auto byte = static_cast<unsigned char>(value[i]);
        std::size_t length = 0;
        if (byte < 0x80)
            length = byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r' ? 1 : 0;
        else
            length = wellFormedLength(value, i);
        const std::string_view character = value.substr(i, length);
        if (length == 0 || character == "\xEF\xBF\xBE" || character == "\xEF\xBF\xBF") {
            out += replacement;
            ++i;
        } else {
            out += character;
            i += length;
        }
    }
    return out;
}

// --- The parser ----------------------------------------------------------------------------------

// Every error and warning of the current parse, from any of libxml2's channels.
std::string parserMessages;

void recordStructuredError(void*, xmlErrorPtr error) {
    parserMessages += "\n  libxml2 ";
    parserMessages += error->level == XML_ERR_WARNING ? "warning" : "error";
    parserMessages += " domain " + std::to_string(error->domain) + " code " +
                      std::to_string(error->code) + ": " + (error->message ? error->message : "");
}

void recordGenericError(void*, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    parserMessages += "\n  libxml2: ";
    parserMessages += text;
}

std::string text(const xmlChar* characters) {
    return characters ? reinterpret_cast<const char*>(characters) : "";
}

// The attribute's value as the parser understood it, references replaced.
std::string valueOf(xmlDocPtr doc, const xmlAttr* attribute) {
    xmlChar* value = xmlNodeListGetString(doc, attribute->children, 1);
    std::string result = text(value);
    xmlFree(value);
    return result;
}

void checkDocument(const std::string& document, const std::vector<std::string>& names,
                   const std::vector<std::string>& values) {
    const auto fail = [&](const std::string& what) {
        propertyFailed(target, what + "\n  document " + quoted(document));
    };
    parserMessages.clear();
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context)
        fail("libxml2 has no parser context");
    xmlDocPtr doc = xmlCtxtReadMemory(context, document.data(), static_cast<int>(document.size()),
                                      nullptr, nullptr, XML_PARSE_NONET);
    const bool wellFormed = doc && context->wellFormed && context->nsWellFormed;
    xmlFreeParserCtxt(context);
    if (!wellFormed || !parserMessages.empty())
        fail("libxml2 does not read the document cleanly" + parserMessages);

    std::string problem;
    const xmlNode* root = xmlDocGetRootElement(doc);
    const xmlNode* line = root ? root->children : nullptr;
    if (!root || text(root->name) != "root" || root->ns || root->nsDef || root->properties)
        problem = "the root element is not <root> alone";
    else if (!line || line->next || line->type != XML_ELEMENT_NODE || text(line->name) != "line")
        problem = "the root does not hold one element <line> and nothing else";
    else if (line->ns || line->nsDef)
        problem = "<line> declares or is in a namespace";
    const xmlAttr* attribute = line && problem.empty() ? line->properties : nullptr;
    for (std::size_t i = 0; problem.empty() && i < names.size(); ++i) {
        if (!attribute) {
            problem = "attribute " + std::to_string(i) + " is missing";
        } else if (text(attribute->name) != names[i] || attribute->ns) {
            problem = "attribute " + std::to_string(i) + " is named " +
                      quoted(text(attribute->name)) + ", expected " + quoted(names[i]);
        } else if (const std::string value = valueOf(doc, attribute); value != values[i]) {
            problem = "attribute " + quoted(names[i]) + " reads " + quoted(value) + ", expected " +
                      quoted(values[i]);
        } else {
            attribute = attribute->next;
        }
    }
    if (problem.empty() && attribute)
        problem = "<line> has more attributes than columns";
    xmlFreeDoc(doc);
    if (!problem.empty())
        fail(problem);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xmlInitParser();
    xmlSetStructuredErrorFunc(nullptr, recordStructuredError);
    xmlSetGenericErrorFunc(nullptr, recordGenericError);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> fields = rowsmith::fuzz::splitFields(data, size);
    std::vector<std::string> columns;
    std::vector<std::string> values;
    for (std::size_t i = 0; i < fields.size() && columns.size() < maxColumns; i += 2) {
        columns.push_back(fields[i]);
        values.push_back(i + 1 < fields.size() ? fields[i + 1] : std::string());
    }

    const std::vector<std::string> names = rowsmith::xmlAttributeNames(columns);
    const std::vector<std::string> expectedNameList = expectedNames(columns);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (rowsmith::xmlName(columns[i]) != expectedName(columns[i]))
            propertyFailed(target, "xmlName(" + quoted(columns[i]) + ") is " +
                                       quoted(rowsmith::xmlName(columns[i])) + ", expected " +
                                       quoted(expectedName(columns[i])));
        if (names.size() != columns.size() || names[i] != expectedNameList[i])
            propertyFailed(target, "xmlAttributeNames gives " +
                                       (i < names.size() ? quoted(names[i]) : "nothing") +
                                       " for column " + std::to_string(i) + ", expected " +
                                       quoted(expectedNameList[i]));
    }

    const rowsmith::RowFormat format = rowsmith::xmlRowFormat("root", columns);
    std::string document = format.opening;
    rowsmith::test::appendRow(document, format, values);
    document += format.closing;
    if (document.find_first_of("\r\n") != std::string::npos)
        propertyFailed(target, "the row is not on one line: " + quoted(document));

    std::vector<std::string> expectedValues;
    for (const std::string& value : values)
        expectedValues.push_back(expectedValue(value));
    checkDocument(document, expectedNameList, expectedValues);
    return 0;
}
