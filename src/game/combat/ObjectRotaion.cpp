/*
 * Turns the object about z by an amount that itself grows by speed each frame: from a rotation of
 * 0 with speed 2, successive frames turn it by 0, 2, 4.
 */
#include "game/combat/ObjectRotaion.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"

void ObjectRotaion::update() {
    transform().rotate({0, 0, rotation});
    rotation += speed;
}

void ObjectRotaion::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("speed", speed);
}

TF_COMPONENT(ObjectRotaion, [](auto& c) { c.method("rotationNow", &ObjectRotaion::rotationNow); });
