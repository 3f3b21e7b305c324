/*
 * Holds assets created in code in one process-wide store and loads asset files into byte buffers.
 * The store pairs an owning list with an index from name to raw pointer, and adopting, renaming,
 * destroying and clearing keep the two in step. Name lookups go through the index, while counting
 * and listing use the owning list.
 */
#include "platform/engine/core/Asset.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>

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
// Searches by pointer rather than by name, so the entry is found even if the asset's name was
// changed behind the index.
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

Asset* Assets::firstNamed(std::string_view name, bool (*accept)(Asset*)) {
    auto [lo, hi] = store().byName.equal_range(name);
    for (auto it = lo; it != hi; ++it)
        if (accept(it->second)) return it->second;
    return nullptr;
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
    // The old entry goes before the new name is set and indexed, which places the asset behind
    // those already under that name. An asset outside the store is only given the name.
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
    // Emptied first, so no index entry points at an asset the loop has already freed.
    s.byName.clear();
    while (!s.owned.empty()) s.owned.pop_back();  // newest first
}

std::size_t Assets::count() { return store().owned.size(); }

bool readAssetFile(const std::filesystem::path& file, const std::string& shownAs, std::vector<std::uint8_t>& out,
                   std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no file \"" + shownAs + "\"";
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    // The limit itself passes: 268435456 bytes are accepted, one more is refused.
    if (ec || size > kMaxAssetFileBytes) {
        error = ec ? "cannot read \"" + shownAs + "\"" : "\"" + shownAs + "\" is too large";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    out.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and succeeds with an empty buffer.
    if (!in || (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size)))) {
        error = "cannot read \"" + shownAs + "\"";
        return false;
    }
    return true;
}

}  // namespace engine
