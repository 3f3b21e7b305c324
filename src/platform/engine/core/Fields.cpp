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

void FieldVisitorBase::visitList(std::string_view name, ListAccess& list) {
    for (std::size_t i = 0; i < list.size(); ++i) list.visitElement(*this, i, name);
}

}  // namespace engine
