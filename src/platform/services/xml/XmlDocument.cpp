/*
 * Turns text into a pugixml tree and hands it out only if it passes a size check, the parse and a
 * depth check, in that order. A failure at any stage leaves the result's document unset and fills
 * in error. The tree lives in a shared pointer that root passes on to the elements.
 */
#include "platform/services/xml/XmlDocument.h"

#include <pugixml.hpp>

#include <vector>

namespace services::xml {

namespace {

// Deepest element nesting under node, without recursion; stops counting once past the limit.
bool deeperThan(const pugi::xml_node& top, std::size_t limit) {
    // An explicit stack of nodes with their depths. For <a><b><c/></b></a> and limit 2, a has
    // depth 1, b has 2 and c has 3, so reaching c returns true.
    std::vector<std::pair<pugi::xml_node, std::size_t>> pending;
    for (const pugi::xml_node child : top.children()) {
        if (child.type() == pugi::node_element) {
            pending.emplace_back(child, 1);
        }
    }
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > limit) {
            return true;
        }
        for (const pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element) {
                pending.emplace_back(child, depth + 1);
            }
        }
    }
    return false;
}

}  // namespace

XmlDocument::XmlDocument(std::shared_ptr<const pugi::xml_document> document) : document_(std::move(document)) {}

XmlParseResult XmlDocument::parse(std::string_view text, const XmlLimits& limits) {
    XmlParseResult result;
    if (text.size() > limits.maxBytes) {
        result.error = "Document too large (" + std::to_string(text.size()) + " bytes, limit " +
                       std::to_string(limits.maxBytes) + ")";
        return result;
    }
    auto document = std::make_shared<pugi::xml_document>();
    // load_buffer parses its own copy of the text, so the caller's view need not outlive this
    // call.
    const pugi::xml_parse_result parsed =
        document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        result.error = parsed.description();
        return result;
    }
    if (deeperThan(*document, limits.maxDepth)) {
        result.error = "Elements nested too deeply (limit " + std::to_string(limits.maxDepth) + ")";
        return result;
    }
    result.document = XmlDocument(std::move(document));
    return result;
}

XmlElement XmlDocument::root() const {
    const pugi::xml_node element = document_->document_element();
    return element ? XmlElement(document_, element.internal_object()) : XmlElement();
}

}  // namespace services::xml
