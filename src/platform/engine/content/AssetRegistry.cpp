/*
 * Loads assets through loaders looked up by kind, and keeps them under a key made of the kind and
 * the normalised path. get() tries the stored assets before it runs the loader, which may call
 * get() again for assets it depends on; loading_ holds the keys of these nested loads. The loader
 * table is shared by the whole program, while the assets belong to one registry.
 */
#include "platform/engine/content/AssetRegistry.h"

namespace engine {

namespace {
// Built on first use, so the static initialisers made by TF_ASSET_KIND in other files can register
// in whatever order they run.
std::map<std::string, AssetLoader, std::less<>>& loaders() {
    static std::map<std::string, AssetLoader, std::less<>> m;
    return m;
}

// The line break keeps the parts apart: without it "ab" with "c" and "a" with "bc" would share a
// key.
std::string keyOf(std::string_view kind, std::string_view path) {
    std::string k;
    k.reserve(kind.size() + 1 + path.size());
    k.append(kind).push_back('\n');
    k.append(path);
    return k;
}
}  // namespace

AssetRegistry::AssetRegistry(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

AssetRegistry::~AssetRegistry() = default;

void AssetRegistry::registerKind(std::string kind, AssetLoader loader) { loaders()[std::move(kind)] = std::move(loader); }

bool AssetRegistry::hasKind(std::string_view kind) { return loaders().find(kind) != loaders().end(); }

std::vector<std::string> AssetRegistry::kinds() {
    std::vector<std::string> out;
    for (auto& [k, l] : loaders()) out.push_back(k);
    return out;
}

bool registerAssetKind(const char* kind, AssetLoader loader) {
    AssetRegistry::registerKind(kind, std::move(loader));
    return true;
}

std::string AssetRegistry::normalisePath(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return {};
    std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return {};
    // Works on the text alone, not the disk: "a/b/../c.png" becomes "a/c.png", while "a/../../x"
    // becomes "../x" and is refused below. A trailing slash names a folder and is refused too.
    std::filesystem::path n = p.lexically_normal();
    std::string s = n.generic_string();
    if (s.empty() || s == "." || s == ".." || s.rfind("../", 0) == 0) return {};
    if (s.back() == '/') return {};
    return s;
}

Object* AssetRegistry::find(std::string_view kind, std::string_view path) const {
    std::string norm = normalisePath(path);
    if (norm.empty()) return nullptr;
    auto it = assets_.find(keyOf(kind, norm));
    return it == assets_.end() ? nullptr : it->second.get();
}

Object* AssetRegistry::get(std::string_view kind, std::string_view path, std::string& error) {
    auto loader = loaders().find(kind);
    if (loader == loaders().end()) {
        error = "unknown asset kind \"" + std::string(kind) + "\"";
        return nullptr;
    }
    std::string norm = normalisePath(path);
    if (norm.empty()) {
        error = std::string("\"").append(path).append("\" is not a path inside the content folder");
        return nullptr;
    }
    std::string key = keyOf(kind, norm);
    if (auto it = assets_.find(key); it != assets_.end()) return it->second.get();

    // Longer circles are caught as well: A loads B, B asks for A, and A's key is still in the
    // list.
    for (const std::string& k : loading_)
        if (k == key) {
            error = std::string(kind) + " \"" + norm + "\" refers to itself";
            return nullptr;
        }
    AssetRequest request{*this, std::string(kind), norm, contentDir_ / norm, {}};
    loading_.push_back(key);
    std::unique_ptr<Object> asset;
    // The key has to leave the list on a throw too, or later calls for this asset would report
    // that it refers to itself.
    try {
        asset = loader->second(request);
    } catch (...) {
        loading_.pop_back();
        throw;
    }
    loading_.pop_back();
    if (!asset) {
        error = request.error.empty() ? "cannot load " + std::string(kind) + " \"" + norm + "\"" : request.error;
        return nullptr;
    }
    if (asset->name().empty()) asset->setName(norm);
    Object* raw = asset.get();
    // Stored only on success, so a failed load is tried again by the next call.
    assets_[key] = std::move(asset);
    return raw;
}

std::unique_ptr<Object> AssetRegistry::release(std::string_view kind, std::string_view path) {
    // A refused path gives an empty one here; get() and add() store nothing under that, so the
    // lookup finds nothing.
    auto it = assets_.find(keyOf(kind, normalisePath(path)));
    if (it == assets_.end()) return nullptr;
    std::unique_ptr<Object> out = std::move(it->second);
    assets_.erase(it);
    return out;
}

Object* AssetRegistry::add(std::string_view kind, std::string_view path, std::unique_ptr<Object> asset) {
    std::string norm = normalisePath(path);
    if (norm.empty() || !asset) return nullptr;
    if (asset->name().empty()) asset->setName(norm);
    Object* raw = asset.get();
    assets_[keyOf(kind, norm)] = std::move(asset);
    return raw;
}

void AssetRegistry::clear() { assets_.clear(); }

}  // namespace engine
