#include "platform/engine/core/Asset.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
struct Store {
    std::vector<std::unique_ptr<Asset>> owned;               // creation order
    std::multimap<std::string, Asset*, std::less<>> byName;  // equal names keep insertion order
};
Store& store() {
    static Store s;
    return s;
}
void unindex(Store& s, Asset* asset) {
    for (auto it = s.byName.begin(); it != s.byName.end(); ++it)
        if (it->second == asset) {
            s.byName.erase(it);
            return;
        }
}
}  // namespace

Asset* Assets::adopt(std::unique_ptr<Asset> asset) {
    if (!asset) return nullptr;
    Asset* raw = asset.get();
    Store& s = store();
    s.byName.emplace(raw->name(), raw);
    s.owned.push_back(std::move(asset));
    return raw;
}

std::vector<Asset*> Assets::named(std::string_view name) {
    std::vector<Asset*> out;
    auto [lo, hi] = store().byName.equal_range(name);
    for (auto it = lo; it != hi; ++it) out.push_back(it->second);
    return out;
}

std::vector<Asset*> Assets::everything() {
    std::vector<Asset*> out;
    for (auto& a : store().owned) out.push_back(a.get());
    return out;
}

void Assets::rename(Asset* asset, std::string name) {
    if (!asset) return;
    Store& s = store();
    bool stored = std::any_of(s.owned.begin(), s.owned.end(), [&](auto& p) { return p.get() == asset; });
    if (stored) unindex(s, asset);
    asset->setName(std::move(name));
    if (stored) s.byName.emplace(asset->name(), asset);
}

void Assets::destroy(Asset* asset) {
    if (!asset) return;
    Store& s = store();
    auto it = std::find_if(s.owned.begin(), s.owned.end(), [&](auto& p) { return p.get() == asset; });
    if (it == s.owned.end()) return;
    unindex(s, asset);
    s.owned.erase(it);  // the destructor invalidates the handles
}

void Assets::clear() {
    Store& s = store();
    s.byName.clear();
    while (!s.owned.empty()) s.owned.pop_back();  // newest first
}

std::size_t Assets::count() { return store().owned.size(); }

}  // namespace engine
