#include "platform/engine/render/Material.h"

#include <filesystem>

#include "platform/engine/content/AssetRegistry.h"
#include "platform/engine/content/JsonAssetLoader.h"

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


// {"material": "materials/robot.json"}: the material's fields, as in a scene file:
//     {"type": "Material", "fields": {"shader": "Standard", "color": "#ff8000",
//      "mainTexture": {"texture": "skins/robot.png"},
//      "textures": [{"name": "_Illum", "texture": {"texture": "skins/robot_glow.png"}}]}}
// The asset is named after the file, without its extension.
TF_ASSET_KIND("material", [](AssetRequest& r) -> std::unique_ptr<Object> {
    auto m = jsonAssetLoader<Material>()(r);
    if (m) m->setName(std::filesystem::path(r.path).stem().string());
    return m;
});

}  // namespace engine
