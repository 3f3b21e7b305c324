/*
 * Keeps an icon ad cycling while its object is enabled: onEnable shows it and starts a routine
 * that hides it, shows it again and restarts itself.
 */
#include "publisher/PlomaraIconAd.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "publisher/PlomaraAds.h"

void PlomaraIconAd::onEnable() {
    if (auto* ads = PlomaraAds::Instance()) ads->ShowAdIcon(gameObject(), sceneIndex);
    startRoutine(DelayForAdIcon());
}

void PlomaraIconAd::onDisable() {
    if (auto* ads = PlomaraAds::Instance()) ads->HideAdIcon(gameObject(), sceneIndex);
    // Without this the pending routine could show the icon again after the object was disabled.
    stopAllRoutines();
}

void PlomaraIconAd::onDestroy() {
    if (auto* ads = PlomaraAds::Instance()) ads->HideAdIcon(gameObject(), sceneIndex);
}

// Shown at 0 s, hidden at 8, shown at 8.5, hidden at 16.5. The facade is looked up after each wait
// because it may have changed meanwhile.
engine::Routine PlomaraIconAd::DelayForAdIcon() {
    co_await engine::waitSeconds(kShownSeconds);
    if (auto* ads = PlomaraAds::Instance()) ads->HideAdIcon(gameObject(), sceneIndex);
    co_await engine::waitSeconds(kGapSeconds);
    if (auto* ads = PlomaraAds::Instance()) ads->ShowAdIcon(gameObject(), sceneIndex);
    startRoutine(DelayForAdIcon());
}

void PlomaraIconAd::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("sceneIndex", sceneIndex);
}

TF_COMPONENT(PlomaraIconAd, [](auto& c) { c.method("DelayForAdIcon", &PlomaraIconAd::DelayForAdIcon); });
