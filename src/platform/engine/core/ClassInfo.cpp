/*
 * Walks a class's chain of base records to find methods and test ancestry, and hands registration,
 * listing and lookup of classes by name to the program-wide ClassRegistry, so no registration
 * state is kept here.
 */
#include "platform/engine/core/ClassInfo.h"

#include "platform/engine/core/ClassRegistry.h"
#include "platform/engine/tasks/Routine.h"

namespace engine {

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

// The nearest class wins: a method in a derived class's table hides one of the same name in a
// base.
const MethodInfo* ClassInfo::findMethod(std::string_view method) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (auto* m = c->methods.find(method)) return m;
    return nullptr;
}

// Compares addresses, not names, so it relies on one ClassInfo record per class; a class is also
// its own kind.
bool ClassInfo::isA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

const ClassInfo* ClassInfo::find(std::string_view name) { return ClassRegistry::program().findClass(name); }

std::vector<const ClassInfo*> ClassInfo::all() { return ClassRegistry::program().classes(); }

void ClassInfo::registerName(ClassInfo& info) { ClassRegistry::program().addClass(info); }

// The empty source skips the registry's clash check, so fetching a record does not count as
// registering it.
StaticClassInfo& StaticClassInfo::get(std::string_view name) { return ClassRegistry::program().addStatics(name, {}); }

const StaticClassInfo* StaticClassInfo::find(std::string_view name) {
    return ClassRegistry::program().findStatics(name);
}

std::vector<const StaticClassInfo*> StaticClassInfo::all() { return ClassRegistry::program().statics(); }

}  // namespace engine
