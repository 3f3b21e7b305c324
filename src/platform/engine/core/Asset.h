#pragma once
// Assets: sprites, textures, materials, meshes, audio and animation clips. They are engine objects, so scene
// fields hold them through weak handles (Ref<Texture>). Assets read from content files belong to the content
// loader's registry; assets that code makes while the game runs (a sprite from a downloaded icon, a built-in
// mesh) belong to the process-wide store below, which outlives scene loads.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Fields.h"
#include "platform/engine/core/Object.h"

namespace engine {

class Asset : public Object {
public:
    // The class name ("Material"), as scene files and the driver write it.
    std::string typeName() const override { return demangledName(typeid(*this)); }
    // The fields a scene file can set and the driver can read (the name is not among them).
    virtual void visitFields(FieldVisitor& v) {}
};

class Assets {
public:
    // A new asset of type T owned by the store.
    template <typename T>
    static T* create(std::string name) {
        auto owned = std::make_unique<T>();
        owned->setName(std::move(name));
        T* raw = owned.get();
        adopt(std::move(owned));
        return raw;
    }
    static Asset* adopt(std::unique_ptr<Asset> asset);

    // The first stored asset of type T (or a subclass) with that name, in creation order.
    template <typename T>
    static T* find(std::string_view name) {
        return static_cast<T*>(firstNamed(name, [](Asset* a) { return dynamic_cast<T*>(a) != nullptr; }));
    }

    // Every stored asset of type T (or a subclass), in creation order.
    template <typename T>
    static std::vector<T*> all() {
        std::vector<T*> out;
        for (Asset* a : everything())
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }

    // Renames through the store, which keeps a name index (Object::setName would bypass it).
    static void rename(Asset* asset, std::string name);
    // Frees a stored asset now; handles to it test false from here on. Assets the store does not own are left.
    static void destroy(Asset* asset);
    // Frees every stored asset (tests, a fresh driver session).
    static void clear();
    static std::size_t count();

private:
    // The first stored asset with that name that `accept` takes, without gathering them (it runs every frame).
    static Asset* firstNamed(std::string_view name, bool (*accept)(Asset*));
    static std::vector<Asset*> everything();
};

// Reads a content file for an asset loader. False, with a message naming `shownAs`, when the file cannot be
// read or is larger than kMaxAssetFileBytes.
constexpr std::uintmax_t kMaxAssetFileBytes = std::uintmax_t{256} << 20;
bool readAssetFile(const std::filesystem::path& file, const std::string& shownAs, std::vector<std::uint8_t>& out,
                   std::string& error);

}  // namespace engine
