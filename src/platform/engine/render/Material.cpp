#include "platform/engine/render/Material.h"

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

}  // namespace engine
