/*
 * Keeps two name-ordered maps, one of component classes and one of static classes, and collects a
 * message for each name claimed twice. Component records are borrowed and must outlive the
 * registry, while static class records are owned by it. Registration does not fail on a clash: the
 * messages pile up until check() reports them, so check() belongs after all registrations.
 */
#include "platform/engine/core/ClassRegistry.h"

#include <algorithm>

#include "platform/engine/core/ClassInfo.h"

namespace engine {

ClassRegistry::ClassRegistry() = default;
ClassRegistry::~ClassRegistry() = default;

ClassRegistry& ClassRegistry::program() {
    // Made on the first call, so static objects in other source files can register whatever order
    // they are initialised in.
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::addClass(ClassInfo& info) {
    // emplace leaves an existing entry untouched, so the first class keeps the name; adding the
    // same record again is harmless.
    auto [it, added] = classes_.emplace(info.name, &info);
    if (added || it->second == &info) return;
    // Sorted, so the line does not depend on which object file the linker took first.
    std::string a = it->second->qualifiedName, b = info.qualifiedName;
    if (b < a) std::swap(a, b);
    clashes_.push_back("Component classes " + a + " and " + b + " are both registered as \"" + info.name + "\"");
}

StaticClassInfo& ClassRegistry::addStatics(std::string_view name, std::string_view source) {
    auto it = statics_.find(name);
    if (it == statics_.end()) {
        auto info = std::make_unique<StaticClassInfo>();
        info->name = std::string(name);
        info->source = std::string(source);
        it = statics_.emplace(std::string(name), std::move(info)).first;
    } else if (!source.empty()) {
        std::string& first = it->second->source;
        // A record first made without a source, as StaticClassInfo::get does, is claimed by the
        // first registration that names one.
        if (first.empty()) {
            first = std::string(source);
        } else if (first != source) {
            std::string a = first, b = std::string(source);
            if (b < a) std::swap(a, b);
            clashes_.push_back("Static class \"" + std::string(name) + "\" is registered twice: in " + a + " and in " +
                               b);
            // The second registration fills a record of its own: the first stays as it was.
            rejected_.push_back(std::make_unique<StaticClassInfo>());
            rejected_.back()->name = std::string(name);
            rejected_.back()->source = std::string(source);
            // The caller can fill this record as usual, but findStatics() and statics() do not see
            // it.
            return *rejected_.back();
        }
    }
    return *it->second;
}

const ClassInfo* ClassRegistry::findClass(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

const StaticClassInfo* ClassRegistry::findStatics(std::string_view name) const {
    auto it = statics_.find(name);
    return it == statics_.end() ? nullptr : it->second.get();
}

std::vector<const ClassInfo*> ClassRegistry::classes() const {
    std::vector<const ClassInfo*> out;
    for (auto& [n, c] : classes_) out.push_back(c);
    return out;
}

std::vector<const StaticClassInfo*> ClassRegistry::statics() const {
    std::vector<const StaticClassInfo*> out;
    for (auto& [n, s] : statics_) out.push_back(s.get());
    return out;
}

bool ClassRegistry::check(std::string& error) const {
    if (clashes_.empty()) return true;
    error.clear();
    // Relies on the clear above: an empty error marks the first line, so two clashes give
    // "first\nsecond" with no stray break.
    for (auto& line : clashes_) error += (error.empty() ? "" : "\n") + line;
    return false;
}

}  // namespace engine
