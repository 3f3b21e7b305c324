/*
 * Registers the light component and passes its settings to a field visitor by name, after those of
 * the base.
 */
#include "platform/engine/render/Light.h"

#include "platform/engine/core/Registration.h"

namespace engine {

TF_COMPONENT(Light);

void Light::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("type", type);
    v.field("color", color);
    v.field("intensity", intensity);
    v.field("range", range);
    v.field("spotAngle", spotAngle);
}

}  // namespace engine
