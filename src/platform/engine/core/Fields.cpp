/*
 * Searches an enumeration's value list in either direction, first match winning, and gives lists a
 * default walk over their elements.
 */
#include "platform/engine/core/Fields.h"

#include <string>

namespace engine {

const std::string* EnumInfo::nameOf(int v) const {
    for (auto& [n, value] : values)
        if (value == v) return &n;
    return nullptr;
}

const int* EnumInfo::valueOf(std::string_view name) const {
    for (auto& [n, value] : values)
        if (n == name) return &value;
    return nullptr;
}

std::string EnumInfo::choices() const {
    std::string s = shortTypeName(typeName) + " (";
    for (std::size_t i = 0; i < values.size(); ++i) s += (i ? ", " : "") + values[i].first;
    return s + ")";
}

// Each element is visited under the list's own name; a visitor that needs the index has to
// override this.
void FieldVisitorBase::visitList(std::string_view name, ListAccess& list) {
    for (std::size_t i = 0; i < list.size(); ++i) list.visitElement(*this, i, name);
}

}  // namespace engine
