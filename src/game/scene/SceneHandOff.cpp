#include "game/scene/SceneHandOff.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/scenes/SceneManager.h"

namespace {
// Where the consent screens lead, by position in the build list (content/build.json).
constexpr int kAfterConsent = 1;
}  // namespace

void SceneHandOff::start() {
    if (autoStart) play();
}

void SceneHandOff::play() { engine::SceneManager::loadScene(kAfterConsent); }

void SceneHandOff::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("autoStart", autoStart);
}

TF_COMPONENT(SceneHandOff, [](auto& c) { c.method("play", &SceneHandOff::play); });
