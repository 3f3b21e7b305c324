/*
 * Read-only queries on one node of a pugixml tree. Each element pairs a raw node pointer with
 * shared ownership of the document, and child elements receive the same owner. Strings are
 * returned as copies. A default-made element wraps a null node, for which pugixml gives empty
 * names and empty ranges, so the queries need no null check.
 */
#include "platform/services/xml/XmlElement.h"

#include <pugixml.hpp>

namespace services::xml {

XmlElement::XmlElement(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node_struct* node)
    : document_(std::move(document)), node_(node) {}

std::string XmlElement::name() const {
    return pugi::xml_node(node_).name();
}

bool XmlElement::hasAttribute(std::string_view name) const {
    return attribute(name).has_value();
}

std::optional<std::string> XmlElement::attribute(std::string_view name) const {
    // Compared by hand rather than through pugixml's C-string lookup, so a name with a NUL in it matches nothing.
    for (const pugi::xml_attribute a : pugi::xml_node(node_).attributes()) {
        if (name == a.name()) {
            return std::string(a.value());
        }
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> XmlElement::attributes() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const pugi::xml_attribute a : pugi::xml_node(node_).attributes()) {
        // Built as a list of pairs and not a map, which keeps the order and any repeated names.
        out.emplace_back(a.name(), a.value());
    }
    return out;
}

std::vector<XmlElement> XmlElement::children() const {
    std::vector<XmlElement> out;
    for (const pugi::xml_node child : pugi::xml_node(node_).children()) {
        if (child.type() == pugi::node_element) {
            // The raw pointer is valid only while the tree exists, so document_ must go along with
            // it.
            out.push_back(XmlElement(document_, child.internal_object()));
        }
    }
    return out;
}

std::vector<XmlElement> XmlElement::children(std::string_view name) const {
    std::vector<XmlElement> out;
    for (const pugi::xml_node child : pugi::xml_node(node_).children()) {
        if (child.type() == pugi::node_element && name == child.name()) {
            out.push_back(XmlElement(document_, child.internal_object()));
        }
    }
    return out;
}

std::string XmlElement::text() const {
    std::string out;
    for (const pugi::xml_node child : pugi::xml_node(node_).children()) {
        // Only direct children count: <a>x<b>y</b><![CDATA[z]]></a> gives "xz".
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += child.value();
        }
    }
    return out;
}

}  // namespace services::xml
