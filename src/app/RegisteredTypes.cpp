/*
 * Reads the three registries into prefixed lines and sorts them together, so the output does not
 * depend on the order of registration and the asset lines come before the component lines.
 */
#include "app/RegisteredTypes.h"

#include <algorithm>

#include "platform/engine/content/AssetRegistry.h"
#include "platform/engine/core/ClassInfo.h"

namespace app {

std::vector<std::string> registeredTypes() {
    std::vector<std::string> lines;
    for (const engine::ClassInfo* c : engine::ClassInfo::all()) lines.push_back("component " + c->name);
    for (const engine::StaticClassInfo* s : engine::StaticClassInfo::all()) lines.push_back("static " + s->name);
    for (const std::string& kind : engine::AssetRegistry::kinds()) lines.push_back("asset " + kind);
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace app
