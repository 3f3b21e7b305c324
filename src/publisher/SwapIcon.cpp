/*
 * Blinks the first child of its object through a self-restarting routine, or switches the whole
 * object off when the facade says ads are hidden.
 */
#include "publisher/SwapIcon.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "publisher/PlomaraAds.h"

void SwapIcon::onEnable() {
    PlomaraAds* ads = PlomaraAds::Instance();
    if (ads && ads->IsHideAds()) {
        gameObject()->setActive(false);
        return;
    }
    // Without a facade the routine still runs, but leaves the child as it is until one appears.
    startRoutine(refresh());
}

void SwapIcon::onDisable() { stopAllRoutines(); }

void SwapIcon::onDestroy() {
    if (PlomaraAds::Instance()) showFirstChild(false);
}

void SwapIcon::showFirstChild(bool shown) {
    // An object with no children is left alone.
    if (engine::GameObject* first = gameObject()->child(0)) first->setActive(shown);
}

engine::Routine SwapIcon::refresh() {
    co_await engine::waitSeconds(kShownSeconds);
    if (PlomaraAds::Instance()) showFirstChild(false);
    co_await engine::waitSeconds(kHiddenSeconds);
    if (PlomaraAds::Instance()) showFirstChild(true);
    startRoutine(refresh());
}

TF_COMPONENT(SwapIcon, [](auto& c) { c.method("refresh", &SwapIcon::refresh); });
