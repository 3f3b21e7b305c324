#include "platform/engine/render/Material.h"

#include <filesystem>

#include "platform/engine/content/AssetRegistry.h"
#include "platform/engine/core/AssetDescription.h"

namespace engine {

void Material::setTexture(std::string_view property, Texture* texture) {
    if (property == kMainTexture) {
        mainTexture = texture;
        return;
    }
    for (auto& t : textures)
        if (t.name == property) {
            t.texture = texture;
            return;
        }
    textures.push_back({std::string(property), Ref<Texture>(texture)});
}

Texture* Material::getTexture(std::string_view property) const {
    if (property == kMainTexture) return mainTexture.get();
    for (auto& t : textures)
        if (t.name == property) return t.texture.get();
    return nullptr;
}

bool Material::hasTexture(std::string_view property) const {
    if (property == kMainTexture) return true;
    for (auto& t : textures)
        if (t.name == property) return true;
    return false;
}

void Material::visitFields(FieldVisitor& v) {
    v.field("shader", shader);
    v.field("color", color);
    v.field("mainTexture", mainTexture);
    v.field("textures", textures);
}


// {"material": "materials/robot.json"}:
// {"shader": "Standard", "color": [r, g, b(, a)], "mainTexture": "skins/robot.png", "textures": {"_Illum": "..."}}
// (all optional; colours 0 to 1).
TF_ASSET_KIND("material", [](AssetRequest& r) -> std::unique_ptr<Object> {
    std::vector<std::uint8_t> bytes;
    if (!readAssetFile(r.file, r.path, bytes, r.error)) return nullptr;
    AssetDescription d;
    if (!d.parse(bytes, r.path, {"shader", "color", "mainTexture", "textures"}, r.error)) return nullptr;
    auto m = std::make_unique<Material>();
    m->setName(std::filesystem::path(r.path).stem().string());
    std::vector<float> c;
    std::string main;
    std::vector<std::pair<std::string, std::string>> named;
    if (!d.getString("shader", m->shader, r.error) || !d.getNumbers("color", 4, true, c, r.error) ||
        !d.getString("mainTexture", main, r.error) || !d.getStringMap("textures", named, r.error))
        return nullptr;
    if (!c.empty()) m->color = Color(c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.0f);
    auto texture = [&](const std::string& path) -> Texture* {
        return dynamic_cast<Texture*>(r.registry.get("texture", path, r.error));
    };
    if (!main.empty()) {
        m->mainTexture = texture(main);
        if (!m->mainTexture) return nullptr;
    }
    for (auto& [property, path] : named) {
        Texture* t = texture(path);
        if (!t) return nullptr;
        m->setTexture(property, t);
    }
    return m;
});

}  // namespace engine
