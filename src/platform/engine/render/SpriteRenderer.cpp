/*
 * Registers the component and hands its sprite, tint, material, flips and sorting order to a
 * visitor, after the base component's own fields.
 */
#include "platform/engine/render/SpriteRenderer.h"

#include "platform/engine/core/Registration.h"

namespace engine {

TF_COMPONENT(SpriteRenderer);

void SpriteRenderer::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("sprite", sprite);
    v.field("color", color);
    v.field("material", material);
    v.field("flipX", flipX);
    v.field("flipY", flipY);
    v.field("sortingOrder", sortingOrder);
}

}  // namespace engine
