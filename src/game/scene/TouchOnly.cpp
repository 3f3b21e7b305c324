/*
 * Off Android, switches off each listed control still active in the late update, so one
 * reactivated during an update is hidden again that frame.
 */
#include "game/scene/TouchOnly.h"

#include "platform/engine/app/Application.h"
#include "platform/engine/core/Registration.h"

void TouchOnly::lateUpdate() {
    if (engine::Application::isAndroid()) return;
    for (auto& c : controls)
        if (c && c->activeSelf()) c->setActive(false);
}

void TouchOnly::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("controls", controls);
}

TF_COMPONENT(TouchOnly);
