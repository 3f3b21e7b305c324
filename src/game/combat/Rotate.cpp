/*
 * Turns position and rotation by the same step, so the object keeps the same side towards a target
 * that stands still.
 */
#include "game/combat/Rotate.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"

void Rotate::lateUpdate() {
    if (!Target) return;
    // Scaled by frame time: 90 degrees per second over a 0.02 s frame gives 1.8 degrees.
    const engine::Quat q = engine::Quat::angleAxis(RotationFactor * engine::Time::deltaTime(), engine::Vec3::up());
    const engine::Vec3 centre = Target->transform().position();
    transform().setPosition(centre + q * (transform().position() - centre));
    transform().setRotation(q * transform().rotation());
}

void Rotate::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("Target", Target);
    v.field("RotationFactor", RotationFactor);
}

TF_COMPONENT(Rotate);
