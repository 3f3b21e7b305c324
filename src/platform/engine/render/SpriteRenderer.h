#pragma once
// Draws a sprite in the world, tinted by a colour, with a material (its shader decides how).

#include "platform/engine/core/Component.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    Ref<Sprite> sprite;
    Color color = Color::white();
    Ref<Material> material;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
