/*
 * Keeps one shared reference to the component that answers for the ad facade. Instance() fills it
 * on demand and awake() claims it, so either may come first.
 */
#include "menus/RecordedAds.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/world/World.h"
#include "platform/services/ads/AdCallLog.h"

RecordedAds* RecordedAds::Instance() {
    if (!_instance) {
        // With no current world the reference stays null and so does the answer; the search runs
        // again on the next call.
        engine::World* w = engine::World::currentOrNull();
        _instance = w ? w->findObjectOfType<RecordedAds>() : nullptr;
    }
    return _instance.get();
}

void RecordedAds::awake() {
    // One facade at a time: a second one removes its own object.
    if (_instance && _instance.get() != this) {
        // The early return leaves the reference with its first holder.
        engine::destroy(gameObject());
        return;
    }
    _instance = this;
}

void RecordedAds::RateUs() {
    services::AdCallLog::record("RateUs");
    engine::Log::normal("RateUs");
}

void RecordedAds::MoreApps() {
    engine::Log::normal("MoreApps");
    services::AdCallLog::record("MoreApps");
}

TF_COMPONENT(RecordedAds, [](auto& c) {
    c.method("RateUs", &RecordedAds::RateUs);
    c.method("MoreApps", &RecordedAds::MoreApps);
});
TF_STATICS("RecordedAds", [](engine::StaticClassBuilder& s) { s.property("Instance", &RecordedAds::Instance); });
