/*
 * Each enable starts a routine that waits, shows Cross and then logs the event, so the report
 * comes after the delay, not at opening.
 */
#include "publisher/NativePanel.h"

#include <string>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/services/analytics/Analytics.h"

void NativePanel::onEnable() { startRoutine(revealCross()); }

void NativePanel::onDisable() {
    // Hidden again so that the next opening starts without it.
    if (Cross) Cross->setActive(false);
}

engine::Routine NativePanel::revealCross() {
    co_await engine::waitSeconds(kCrossDelaySeconds);
    if (Cross) Cross->setActive(true);
    // The scene index is read after the wait; scene 3 gives "NativeAd_OnScene3".
    services::Analytics::logEvent("NativeAd_OnScene" + std::to_string(engine::SceneManager::activeSceneIndex()));
}

void NativePanel::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("Cross", Cross);
}

TF_COMPONENT(NativePanel, [](auto& c) { c.method("revealCross", &NativePanel::revealCross); });
