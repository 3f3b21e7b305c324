#include "menus/StoredSwitch.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/prefs/Prefs.h"

// From creation on, so the switched component never runs a frame it should not.
void StoredSwitch::awake() { apply(); }
void StoredSwitch::update() { apply(); }

void StoredSwitch::apply() {
    const bool on = engine::Prefs::getInt(key) != 0;
    if (target && target->enabled() != on) target->setEnabled(on);
}

void StoredSwitch::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("key", key);
    v.field("target", target);
}

TF_COMPONENT(StoredSwitch);
