#pragma once
// One element of a parsed XML document. Holds its document alive, so an element may outlive the XmlDocument
// value it came from (the publisher layer keeps the root of the last document that parsed).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace services::xml {

class XmlElement {
public:
    // No element: every query gives nothing.
    XmlElement() = default;

    explicit operator bool() const { return node_ != nullptr; }

    std::string name() const;

    bool hasAttribute(std::string_view name) const;
    // The value of the first attribute with exactly that name (case-sensitive), entities already replaced;
    // none when absent. An attribute present with an empty value gives "".
    std::optional<std::string> attribute(std::string_view name) const;
    // All attributes in document order.
    std::vector<std::pair<std::string, std::string>> attributes() const;

    // Child elements in document order (text, comments and instructions are skipped).
    std::vector<XmlElement> children() const;
    // Child elements with exactly that name, in document order.
    std::vector<XmlElement> children(std::string_view name) const;

    // The element's own text and CDATA children joined (not its descendants' text).
    std::string text() const;

private:
    friend class XmlDocument;
    XmlElement(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node_struct* node);

    std::shared_ptr<const pugi::xml_document> document_;
    pugi::xml_node_struct* node_ = nullptr;
};

}  // namespace services::xml
