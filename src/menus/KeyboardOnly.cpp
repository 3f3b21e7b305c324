/*
 * Checks for a keyboard at awake and again every frame, so the target follows a change, and
 * switches it only when its state differs.
 */
#include "menus/KeyboardOnly.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/input/Controls.h"

void KeyboardOnly::awake() { apply(); }
void KeyboardOnly::update() { apply(); }

void KeyboardOnly::apply() {
    const bool on = engine::Controls::keyboard();
    if (target && target->activeSelf() != on) target->setActive(on);
}

void KeyboardOnly::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("target", target);
}

TF_COMPONENT(KeyboardOnly);
