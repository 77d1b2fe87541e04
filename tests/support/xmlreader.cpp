/*
 * Parses exported XML with libxml2 into the root's name plus, for each child node of the root, its
 * name and attributes in document order. Parser messages go through a structured error handler,
 * installed only around xmlReadMemory, into a local string that must stay empty. Namespaces on the
 * root, the children or their attributes, and text that does not parse, each add a test failure
 * instead of throwing.
 */
#include "tests/support/xmlreader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <gtest/gtest.h>

namespace rowsmith::test {

namespace {

std::string textOf(const xmlChar* chars) {
    return chars ? std::string(reinterpret_cast<const char*>(chars)) : std::string();
}

void collectError(void* errors, xmlErrorPtr error) {
    static_cast<std::string*>(errors)->append(error->message ? error->message : "(no message)");
}

// Fails the test for a namespace declaration or a namespaced name on the node.
void expectNoNamespace(const xmlNode* node) {
    EXPECT_EQ(node->nsDef, nullptr) << "element " << textOf(node->name) << " declares a namespace";
    EXPECT_EQ(node->ns, nullptr) << "element " << textOf(node->name) << " is in a namespace";
}

XmlElement readElement(xmlDocPtr doc, const xmlNode* node) {
    expectNoNamespace(node);
    XmlElement element{textOf(node->name), {}};
    for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        EXPECT_EQ(attribute->ns, nullptr) << "attribute " << textOf(attribute->name);
        // Passing 1 expands entity references, so the value is the text a reader sees; the
        // returned string belongs to the caller, hence xmlFree.
        xmlChar* value = xmlNodeListGetString(doc, attribute->children, 1);
        element.attributes.emplace_back(textOf(attribute->name), textOf(value));
        xmlFree(value);
    }
    return element;
}

} // namespace

XmlDocument readXml(const std::string& text) {
    XmlDocument document;
    std::string errors;
    xmlSetStructuredErrorFunc(&errors, collectError);
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                  XML_PARSE_NONET);
    // The handler is reset at once because its context points at a local string that goes out of
    // scope when readXml returns.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    EXPECT_EQ(errors, "") << "the parser reported errors";
    if (!doc) {
        ADD_FAILURE() << "not well-formed: " << text.substr(0, 2000);
        return document;
    }
    const xmlNode* root = xmlDocGetRootElement(doc);
    expectNoNamespace(root);
    document.root = textOf(root->name);
    for (const xmlNode* node = root->children; node; node = node->next)
        document.elements.push_back(readElement(doc, node));
    xmlFreeDoc(doc);
    return document;
}

} // namespace rowsmith::test
