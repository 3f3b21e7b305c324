#include "platform/engine/render/Sprite.h"

#include <filesystem>

#include "platform/engine/content/AssetRegistry.h"
#include "platform/engine/content/JsonAssetLoader.h"

namespace engine {

Sprite* Sprite::create(Texture* texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
    auto* s = Assets::create<Sprite>(texture ? texture->name() : std::string("Sprite"));
    s->texture = texture;
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

Sprite* Sprite::createWhole(Texture* texture, float pixelsPerUnit) {
    Rect whole = texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                         : Rect();
    return create(texture, whole, {0.5f, 0.5f}, pixelsPerUnit);
}

Vec2 Sprite::worldSize() const {
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return {rect.width / ppu, rect.height / ppu};
}

Rect Sprite::uvRect() const {
    Texture* t = texture.get();
    if (!t || t->width() <= 0 || t->height() <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

void Sprite::visitFields(FieldVisitor& v) {
    v.field("texture", texture);
    v.field("rect", rect);
    v.field("pivot", pivot);
    v.field("pixelsPerUnit", pixelsPerUnit);
}


// {"sprite": "ui/play.png"}: the whole image, pivot at the centre, 100 pixels per unit; or
// {"sprite": "ui/icons.json"}: the sprite's fields, as in a scene file:
//     {"type": "Sprite", "fields": {"texture": {"texture": "ui/icons.png"}, "rect": {"x": 0, "y": 0, "width": 64,
//      "height": 64}, "pivot": [0.5, 0.5], "pixelsPerUnit": 128}}
// The asset is named after the file, without its extension.
TF_ASSET_KIND("sprite", [](AssetRequest& r) -> std::unique_ptr<Object> {
    std::string name = std::filesystem::path(r.path).stem().string();
    if (std::filesystem::path(r.path).extension() == ".json") {
        auto s = jsonAssetLoader<Sprite>()(r);
        if (!s) return nullptr;
        s->setName(name);
        if (!static_cast<Sprite&>(*s).texture) {
            r.error = r.path + ": a sprite needs a texture";
            return nullptr;
        }
        return s;
    }
    auto* texture = dynamic_cast<Texture*>(r.registry.get("texture", r.path, r.error));
    if (!texture) return nullptr;
    auto s = std::make_unique<Sprite>();
    s->setName(name);
    s->texture = texture;
    s->rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return s;
});

}  // namespace engine
