/*
 * Polls the key each frame and runs the bound actions on the frame it goes down, so holding it
 * does not repeat them.
 */
#include "menus/KeyShortcut.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/input/Input.h"

void KeyShortcut::update() {
    if (engine::Input::getKeyDown(key)) onPress.invoke(*this, "onPress");
}

void KeyShortcut::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("key", key);
    v.field("onPress", onPress.bindings);
}

TF_COMPONENT(KeyShortcut);
