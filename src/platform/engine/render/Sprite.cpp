#include "platform/engine/render/Sprite.h"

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

}  // namespace engine
