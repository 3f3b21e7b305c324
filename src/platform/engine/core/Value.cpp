#include "platform/engine/core/Value.h"

#include <fmt/format.h>

namespace engine {

const char* valueKindName(ValueKind k) {
    switch (k) {
        case ValueKind::None: return "none";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::String: return "string";
        case ValueKind::Vec3: return "vector";
        case ValueKind::Object: return "object";
        case ValueKind::Routine: return "routine";
    }
    return "?";
}

std::string describeValue(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Vec3& p) const { return fmt::format("({}, {}, {})", p.x, p.y, p.z); }
        std::string operator()(const ObjectRef& r) const {
            Object* o = r.get();
            if (!o) return "null";
            return o->typeName() == "GameObject" ? o->name() : o->typeName() + " on " + o->name();
        }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace engine
