/*
 * Adds the same three angles on each update, without frame time: speedY = 2 turns 120 degrees a
 * second at 60 frames a second.
 */
#include "game/combat/Rotation_Script.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"

void Rotation_Script::update() { transform().rotate({speedX, speedY, speedZ}); }

void Rotation_Script::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("speedX", speedX);
    v.field("speedY", speedY);
    v.field("speedZ", speedZ);
}

TF_COMPONENT(Rotation_Script);
