/*
 * Changes the linked turntable's RotationFactor by a fixed step per click; nothing here limits it,
 * so repeated clicks add up and can carry it past zero.
 */
#include "game/combat/ChangeRotate.h"

#include "platform/engine/core/Registration.h"

void ChangeRotate::onPointerClick(const engine::PointerEvent&) {
    if (Substract) RotateObject->RotationFactor -= RotationAdditive;
    else RotateObject->RotationFactor += RotationAdditive;
}

void ChangeRotate::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("RotateObject", RotateObject);
    v.field("RotationAdditive", RotationAdditive);
    v.field("Substract", Substract);
}

TF_COMPONENT(ChangeRotate);
