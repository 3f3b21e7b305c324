#pragma once
// A sprite: a rectangle of a texture (in texture pixels, origin at the lower-left corner), a pivot given as a
// fraction of that rectangle, and how many texture pixels make one world unit.

#include <string>

#include "platform/engine/core/Asset.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/render/Texture.h"

namespace engine {

class Sprite : public Asset {
public:
    Ref<Texture> texture;
    Rect rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    // A new sprite in the asset store, named after the texture.
    static Sprite* create(Texture* texture, Rect rect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // The whole texture, pivot at the centre.
    static Sprite* createWhole(Texture* texture, float pixelsPerUnit = 100);

    // Size in world units.
    Vec2 worldSize() const;
    // The rectangle as texture coordinates in [0, 1] (lower-left origin); the unit square without a texture.
    Rect uvRect() const;

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
