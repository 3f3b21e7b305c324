/*
 * Lets buttons reach the scene-object show and hide helpers by registered method names, acting on
 * the one panel held in the visited field.
 */
#include "menus/PanelSwitch.h"

#include "game/state/SceneObjects.h"
#include "platform/engine/core/Registration.h"

void PanelSwitch::open() { sceneobjects::show(panel); }
void PanelSwitch::close() { sceneobjects::hide(panel); }

void PanelSwitch::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("panel", panel);
}

TF_COMPONENT(PanelSwitch, [](auto& c) {
    c.method("open", &PanelSwitch::open);
    c.method("close", &PanelSwitch::close);
});
