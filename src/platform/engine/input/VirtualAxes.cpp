/*
 * Keeps the latest value of each named axis in one map, which the C++ calls and the driver's
 * registered methods share.
 */
#include "platform/engine/input/VirtualAxes.h"

#include <functional>
#include <map>

#include "platform/engine/core/Registration.h"

namespace engine {

namespace {
// The transparent comparator lets a string_view be looked up without building a string.
std::map<std::string, Vec2, std::less<>>& axes() {
    static std::map<std::string, Vec2, std::less<>> a;
    return a;
}
}  // namespace

Vec2 VirtualAxes::get(std::string_view name) {
    auto it = axes().find(name);
    return it == axes().end() ? Vec2{} : it->second;
}

// A std::string is built only on the first write of a name.
void VirtualAxes::set(std::string_view name, Vec2 value) {
    auto it = axes().find(name);
    if (it == axes().end())
        axes().emplace(std::string(name), value);
    else
        it->second = value;
}

// Entries are removed, not zeroed, so forEach() no longer reports them.
void VirtualAxes::clear() { axes().clear(); }

// fn must not call clear(), which would invalidate the running iteration.
void VirtualAxes::forEach(const std::function<void(std::string_view, Vec2)>& fn) {
    for (const auto& [name, value] : axes()) fn(name, value);
}

namespace {
// The driver's values have no two-component kind: an axis reads and writes as (x, y, 0).
Vec3 getAxis(std::string name) {
    Vec2 v = VirtualAxes::get(name);
    return {v.x, v.y, 0};
}
// z is dropped.
void setAxis(std::string name, Vec3 value) { VirtualAxes::set(name, {value.x, value.y}); }
}  // namespace

TF_STATICS("VirtualAxes", [](StaticClassBuilder& c) {
    c.method("get", &getAxis);
    c.method("set", &setAxis);
    c.method("clear", &VirtualAxes::clear);
});

}  // namespace engine
