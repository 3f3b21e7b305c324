#include "game/aim/AimFollower.h"

#include "platform/engine/core/Registration.h"

void AimFollower::lateUpdate() {
    if (!target) return;
    // The target's tilt in the parent's space; the cylinder's axis is y, so a quarter turn lays it forward.
    const engine::Quat tiltOnly = engine::Quat::euler(target->transform().localRotation().eulerAngles().x, 0, 0);
    transform().setLocalRotation(tiltOnly * engine::Quat::euler(90, 0, 0));
    transform().setLocalPosition(pivot + tiltOnly * engine::Vec3{0, 0, length});
}

void AimFollower::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("target", target);
    v.field("pivot", pivot);
    v.field("length", length);
}

TF_COMPONENT(AimFollower);
