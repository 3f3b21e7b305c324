#include "platform/engine/core/ClassInfo.h"

#include <map>

#include "platform/engine/tasks/Routine.h"

namespace engine {

namespace {
std::map<std::string, ClassInfo*, std::less<>>& classes() {
    static std::map<std::string, ClassInfo*, std::less<>> m;
    return m;
}
std::map<std::string, std::unique_ptr<StaticClassInfo>, std::less<>>& statics() {
    static std::map<std::string, std::unique_ptr<StaticClassInfo>, std::less<>> m;
    return m;
}
}  // namespace

std::string MethodInfo::signature() const {
    std::string s = name + "(";
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i) s += ", ";
        s += kindName(params[i]);
    }
    return s + ")";
}

void detail::throwNotAnObject(const Value& v) {
    throw std::invalid_argument(std::string("expected an object, found ") + kindName(v.kind) + " " + v.text());
}

const MethodInfo* MethodTable::find(std::string_view name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

const MethodInfo* ClassInfo::findMethod(std::string_view method) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (auto* m = c->methods.find(method)) return m;
    return nullptr;
}

bool ClassInfo::isA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

const ClassInfo* ClassInfo::find(std::string_view name) {
    auto it = classes().find(name);
    return it == classes().end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassInfo::all() {
    std::vector<const ClassInfo*> out;
    for (auto& [n, c] : classes()) out.push_back(c);
    return out;
}

void ClassInfo::registerName(ClassInfo& info) { classes()[info.name] = &info; }

StaticClassInfo& StaticClassInfo::get(std::string_view name) {
    auto it = statics().find(name);
    if (it != statics().end()) return *it->second;
    auto info = std::make_unique<StaticClassInfo>();
    info->name = std::string(name);
    auto& ref = *info;
    statics().emplace(std::string(name), std::move(info));
    return ref;
}

const StaticClassInfo* StaticClassInfo::find(std::string_view name) {
    auto it = statics().find(name);
    return it == statics().end() ? nullptr : it->second.get();
}

std::vector<const StaticClassInfo*> StaticClassInfo::all() {
    std::vector<const StaticClassInfo*> out;
    for (auto& [n, c] : statics()) out.push_back(c.get());
    return out;
}

}  // namespace engine
