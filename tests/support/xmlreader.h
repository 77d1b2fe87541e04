#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rowsmith::test {

struct XmlElement {
    std::string name;
    // (name, value) in document order.
    std::vector<std::pair<std::string, std::string>> attributes;
};

// The root element's name and its child elements in document order.
struct XmlDocument {
    std::string root;
    std::vector<XmlElement> elements;
};

// Reads an exported document with libxml2, namespace-aware and strict: every error or warning
// the parser reports, a namespace declaration or a namespaced name (an export declares none)
// fails the current test.
XmlDocument readXml(const std::string& text);

} // namespace rowsmith::test
