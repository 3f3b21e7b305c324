#pragma once
// Assets that scene files refer to (textures, sprites, materials, meshes, audio clips, ...), by kind and by
// content path. A kind is a named loader registered once per program (TF_ASSET_KIND, next to the asset class);
// a registry loads each asset on first use and keeps it for its own lifetime, so every scene that names
// "ui/play.png" as a texture shares one object. Scene fields hold weak handles to them.
//
//     TF_ASSET_KIND("texture", [](engine::AssetRequest& r) -> std::unique_ptr<engine::Object> { ... });

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Object.h"

namespace engine {

class AssetRegistry;

// What a kind's loader gets: the registry (to load assets it depends on, e.g. a sprite's texture), the
// normalised content path, where it lies on disk, and a place for a message when it cannot make the asset.
struct AssetRequest {
    AssetRegistry& registry;
    std::string kind;
    std::string path;
    std::filesystem::path file;
    std::string error;
};

using AssetLoader = std::function<std::unique_ptr<Object>(AssetRequest& request)>;

class AssetRegistry {
public:
    explicit AssetRegistry(std::filesystem::path contentDir = {});
    ~AssetRegistry();
    AssetRegistry(const AssetRegistry&) = delete;
    AssetRegistry& operator=(const AssetRegistry&) = delete;

    // Kinds are program-wide. Registering a name again replaces its loader.
    static void registerKind(std::string kind, AssetLoader loader);
    static bool hasKind(std::string_view kind);
    static std::vector<std::string> kinds();

    const std::filesystem::path& contentDir() const { return contentDir_; }
    void setContentDir(std::filesystem::path dir) { contentDir_ = std::move(dir); }

    // The asset of that kind at that content path, loaded on first use; null with a message when the kind is
    // unknown, the path is not a plain relative path, or the loader fails.
    Object* get(std::string_view kind, std::string_view path, std::string& error);
    // Already loaded (or added), without loading.
    Object* find(std::string_view kind, std::string_view path) const;
    // Puts an asset made in code under a kind and path (generated assets, tests); replaces one already there.
    Object* add(std::string_view kind, std::string_view path, std::unique_ptr<Object> asset);
    // Hands a loaded asset over to the caller (the driver keeps an asset it loaded by name); null when none.
    std::unique_ptr<Object> release(std::string_view kind, std::string_view path);
    std::size_t size() const { return assets_.size(); }
    // Drops every asset; handles to them read as empty.
    void clear();

    // "a/./b.png" and "a/b.png" name one asset; empty when the path is absolute, empty or leaves the content
    // folder ("../x").
    static std::string normalisePath(std::string_view path);

private:
    std::filesystem::path contentDir_;
    std::map<std::string, std::unique_ptr<Object>, std::less<>> assets_;  // key: kind + '\n' + path
    std::vector<std::string> loading_;  // keys being loaded now (an asset file naming itself)
};

bool registerAssetKind(const char* kind, AssetLoader loader);

}  // namespace engine

#define TF_ASSET_KIND_CONCAT_INNER(a, b) a##b
#define TF_ASSET_KIND_CONCAT(a, b) TF_ASSET_KIND_CONCAT_INNER(a, b)
#define TF_ASSET_KIND(kind, ...) \
    static const bool TF_ASSET_KIND_CONCAT(tfAssetKind_, __LINE__) = ::engine::registerAssetKind(kind, __VA_ARGS__)
