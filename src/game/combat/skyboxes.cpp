#include "game/combat/skyboxes.h"

#include "game/state/SceneObjects.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/render/RenderSettings.h"

void skyboxes::awake() {
    // Only the first two entries are ever chosen, however many the list has.
    auto sky = sceneobjects::entry(skybox, engine::Random::range(0, 2));
    engine::RenderSettings::setSkybox(sky.operator->());
}

void skyboxes::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("skybox", skybox);
}

TF_COMPONENT(skyboxes);
