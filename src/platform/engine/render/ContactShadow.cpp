/*
 * Registers the contact shadow as a component and exposes its three tuning values after the base
 * component's fields.
 */
#include "platform/engine/render/ContactShadow.h"

#include "platform/engine/core/Registration.h"

namespace engine {

TF_COMPONENT(ContactShadow);

void ContactShadow::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("strength", strength);
    v.field("size", size);
    v.field("maxHeight", maxHeight);
}

}  // namespace engine
