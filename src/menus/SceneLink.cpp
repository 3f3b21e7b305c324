/*
 * Passes the scene name held in a visited field to the scene manager when the registered open
 * method is called.
 */
#include "menus/SceneLink.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/scenes/SceneManager.h"

void SceneLink::open() { engine::SceneManager::loadScene(sceneName); }

void SceneLink::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("sceneName", sceneName);
}

TF_COMPONENT(SceneLink, [](auto& c) { c.method("open", &SceneLink::open); });
