#include "platform/engine/render/Sprite.h"

#include <filesystem>
#include <optional>

#include "platform/engine/content/AssetRegistry.h"
#include "platform/engine/core/AssetDescription.h"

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
// {"sprite": "ui/icons.json"}: {"texture": "ui/icons.png", "rect": [x, y, w, h], "pivot": [x, y], "pixelsPerUnit": n}
// (all but "texture" optional).
TF_ASSET_KIND("sprite", [](AssetRequest& r) -> std::unique_ptr<Object> {
    std::string texturePath = r.path;
    std::optional<Rect> rect;
    Vec2 pivot{0.5f, 0.5f};
    float ppu = 100;
    if (std::filesystem::path(r.path).extension() == ".json") {
        std::vector<std::uint8_t> bytes;
        if (!readAssetFile(r.file, r.path, bytes, r.error)) return nullptr;
        AssetDescription d;
        if (!d.parse(bytes, r.path, {"texture", "rect", "pivot", "pixelsPerUnit"}, r.error)) return nullptr;
        texturePath.clear();
        std::vector<float> rv, pv;
        if (!d.getString("texture", texturePath, r.error) || !d.getNumbers("rect", 4, false, rv, r.error) ||
            !d.getNumbers("pivot", 2, false, pv, r.error) || !d.getNumber("pixelsPerUnit", ppu, r.error))
            return nullptr;
        if (texturePath.empty()) {
            r.error = r.path + ": \"texture\" is required";
            return nullptr;
        }
        if (!(ppu > 0)) {
            r.error = r.path + ": \"pixelsPerUnit\" must be above 0";
            return nullptr;
        }
        if (!rv.empty()) rect = Rect(rv[0], rv[1], rv[2], rv[3]);
        if (!pv.empty()) pivot = {pv[0], pv[1]};
    }
    auto* texture = dynamic_cast<Texture*>(r.registry.get("texture", texturePath, r.error));
    if (!texture) return nullptr;
    auto s = std::make_unique<Sprite>();
    s->setName(std::filesystem::path(r.path).stem().string());
    s->texture = texture;
    s->rect = rect ? *rect : Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    s->pivot = pivot;
    s->pixelsPerUnit = ppu;
    return s;
});

}  // namespace engine
