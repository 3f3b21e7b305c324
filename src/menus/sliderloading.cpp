/*
 * Advances a slider by elapsed time while the filling flag is set, mirrors it in the label, and
 * loads the next scene once the slider is full.
 */
#include "menus/sliderloading.h"

#include <string>

#include "menus/MenuFormat.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/time/Time.h"

namespace {
// The scene that follows the start-up bar, by its position in the build list (content/build.json).
constexpr int kNextScenePosition = 5;
}  // namespace

void sliderloading::onEnable() { loadcheck = true; }

void sliderloading::update() {
    if (loadcheck) {
        // A tenth per second: a 0.02 s frame adds 0.002.
        loadingslider->setValue(loadingslider->value() + engine::Time::deltaTime() * 0.1f);
        loadingtext->setText(std::to_string(menuformat::nearestEven(loadingslider->value() * 100)) + "%");
    }
    // Tested outside the filling branch, so a bar that is already full loads the scene even when
    // nothing is filling.
    if (loadingslider->value() >= 1.0f) {
        loadcheck = false;
        engine::SceneManager::loadScene(kNextScenePosition);
    }
}

void sliderloading::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("loadingslider", loadingslider);
    v.field("loadingtext", loadingtext);
    v.field("loadcheck", loadcheck);
}

TF_COMPONENT(sliderloading);
