#pragma once
// Parsing of XML text that may come from outside (fetched documents), through pugixml. pugixml neither
// expands entities from a document type declaration nor loads anything external.

#include "platform/services/xml/XmlElement.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace services::xml {

struct XmlLimits {
    std::size_t maxBytes = 1024 * 1024;
    // Depth of the root element is 1.
    std::size_t maxDepth = 64;
};

struct XmlParseResult;

class XmlDocument {
public:
    // Text larger than limits.maxBytes is refused before the parser sees it. pugixml parses without recursion,
    // so deep nesting cannot exhaust the stack while parsing; a tree deeper than limits.maxDepth is refused
    // before any element of it is handed out, so code that walks elements recursively is safe too.
    static XmlParseResult parse(std::string_view text, const XmlLimits& limits = {});

    // The document element (the first element at the top level).
    XmlElement root() const;

private:
    explicit XmlDocument(std::shared_ptr<const pugi::xml_document> document);

    std::shared_ptr<const pugi::xml_document> document_;
};

struct XmlParseResult {
    std::optional<XmlDocument> document;  // set when the text parsed within the limits
    std::string error;                    // otherwise the reason: pugixml's own description, or a limit
};

}  // namespace services::xml
