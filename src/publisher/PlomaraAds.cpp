/*
 * Passes the game's ad requests on to AdMediation and opens the rating and more-apps links through
 * StoreLinks. awake claims the single instance and runs startUp, which settles consent before the
 * service is initialised, so requests belong after it. Callers reach the facade through
 * Instance(), which can give null, or Required(), which throws instead. No ad state is kept here:
 * the placement index goes straight through, and the service's answers come straight back.
 */
#include "publisher/PlomaraAds.h"

#include "platform/engine/app/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "platform/engine/world/World.h"
#include "platform/services/ads/AdMediation.h"
#include "publisher/AGameUtils.h"
#include "publisher/AdConsent.h"
#include "publisher/StoreLinks.h"

using services::AdMediation;

// The lookup serves callers that come before awake has set _instance, or after the reference has
// been reset, and its result is kept for later calls. Without a current world the answer is null.
PlomaraAds* PlomaraAds::Instance() {
    if (!_instance) {
        engine::World* world = engine::World::current();
        _instance = world ? world->findObjectOfType<PlomaraAds>() : nullptr;
    }
    return _instance.get();
}

PlomaraAds& PlomaraAds::Required() {
    PlomaraAds* ads = Instance();
    if (!ads) throw engine::MissingReferenceError("no PlomaraAds in the loaded scenes");
    return *ads;
}

// If Instance() found this component before its awake ran, _instance already points here and
// neither branch applies, but startUp still runs. A second facade destroys its whole object and
// returns early, so it does not initialise the service again.
void PlomaraAds::awake() {
    if (!_instance) {
        _instance = this;
    } else if (_instance.get() != this) {
        engine::destroy(gameObject());
        return;
    }
    // Every scene has its own facade, so its start-up runs as it is created, before the scene's ad components
    // ask for their banners (the facade's execution order puts it first): on its first frame, its HideBanner
    // would take down each banner the scene had just put up.
    startUp();
}

// The order matters: the stored consent is read first because initialize is handed it, and the
// analytics setting is applied before the service starts. A value of userConsent set earlier is
// overwritten.
void PlomaraAds::startUp() {
    // The player's stored choice, not the scene's value: it is what the player agreed to.
    userConsent = AdConsent::personalised();
    AdConsent::applyToAnalytics();
    PlomaraAdSdk::LayerLog::normal("Ad mediation initialised");
    AdMediation::initialize(userConsent);
    HideBanner();
}

void PlomaraAds::HideBanner() {
    PlomaraAdSdk::LayerLog::normal("HideBanner");
    AdMediation::hideBanner();
}

// Takes down the current banner first, whatever placement it belongs to, so the new one replaces
// it. AdMediation is called directly, so no HideBanner line is logged.
void PlomaraAds::ShowSmartBanner(int Scene_Index) {
    AdMediation::hideBanner();
    PlomaraAdSdk::LayerLog::normal("ShowSmartBanner");
    AdMediation::showBanner(Scene_Index);
}

void PlomaraAds::ShowInterstitial(int Scene_Index) {
    PlomaraAdSdk::LayerLog::normal("ShowInterstitial");
    AdMediation::showInterstitial(Scene_Index);
}

void PlomaraAds::ShowNativeAd(engine::GameObject* nativePanel, int Scene_Index) {
    PlomaraAdSdk::LayerLog::normal("ShowNativeAd");
    AdMediation::showNativeAd(nativePanel, Scene_Index);
}

void PlomaraAds::HideNativeAd(int Scene_Index) {
    PlomaraAdSdk::LayerLog::normal("HideNativeAd");
    AdMediation::hideNativeAd(Scene_Index);
}

void PlomaraAds::ShowAdIcon(engine::GameObject* adIcon, int Scene_Index) {
    PlomaraAdSdk::LayerLog::normal("ShowAdIcon");
    AdMediation::showAdIcon(adIcon, Scene_Index);
}

void PlomaraAds::HideAdIcon(engine::GameObject* adIcon, int Scene_Index) {
    PlomaraAdSdk::LayerLog::normal("HideAdIcon");
    AdMediation::hideAdIcon(adIcon, Scene_Index);
}

// Makes the same service call as ShowAdIcon; the log line is what tells the two apart.
void PlomaraAds::MoreAppsShowAdIcon(engine::GameObject* adIcon, int Scene_Index) {
    PlomaraAdSdk::LayerLog::normal("MoreAppsShowAdIcon");
    AdMediation::showAdIcon(adIcon, Scene_Index);
}

void PlomaraAds::MoreAppsHideAdIcon(engine::GameObject* adIcon, int Scene_Index) {
    PlomaraAdSdk::LayerLog::normal("MoreAppsHideAdIcon");
    AdMediation::hideAdIcon(adIcon, Scene_Index);
}

void PlomaraAds::ShowRewardedVideo(int Scene_Index) {
    PlomaraAdSdk::LayerLog::normal("ShowRewardedVideo");
    AdMediation::showRewardedVideo(Scene_Index);
}

void PlomaraAds::LoadRewardedVideo(int Scene_Index) {
    PlomaraAdSdk::LayerLog::normal("LoadRewardedVideo");
    AdMediation::loadRewardedVideo(Scene_Index);
}

bool PlomaraAds::IsRewardedVideoAvailable(int Scene_Index) { return AdMediation::isRewardedVideoAvailable(Scene_Index); }

bool PlomaraAds::IsHideAds() { return AdMediation::isHideAds(); }

// AdMediation builds the link from the package name and StoreLinks opens it; MoreApps works the
// same way with its own constant.
void PlomaraAds::RateUs() {
    publisher::StoreLinks::open(AdMediation::rateUsLink(AGameUtils::PACKAGE_NAME));
    PlomaraAdSdk::LayerLog::normal("RateUs");
}

void PlomaraAds::MoreApps() {
    PlomaraAdSdk::LayerLog::normal("MoreApps");
    publisher::StoreLinks::open(AdMediation::moreAppsLink(AGameUtils::MORE_APPS_DN));
}

void PlomaraAds::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("userConsent", userConsent);
}

// Just drops the reference; the next Instance() looks a facade up again without running startUp.
void PlomaraAds::resetForTests() { _instance.reset(); }

namespace {
PlomaraAds* instanceValue() { return PlomaraAds::Instance(); }
}  // namespace

TF_COMPONENT(PlomaraAds, [](auto& c) {
    c.executionOrder(PlomaraAds::kExecutionOrder);
    c.method("HideBanner", &PlomaraAds::HideBanner);
    c.method("ShowSmartBanner", &PlomaraAds::ShowSmartBanner);
    c.method("ShowInterstitial", &PlomaraAds::ShowInterstitial);
    c.method("ShowNativeAd", &PlomaraAds::ShowNativeAd);
    c.method("HideNativeAd", &PlomaraAds::HideNativeAd);
    c.method("ShowAdIcon", &PlomaraAds::ShowAdIcon);
    c.method("HideAdIcon", &PlomaraAds::HideAdIcon);
    c.method("MoreAppsShowAdIcon", &PlomaraAds::MoreAppsShowAdIcon);
    c.method("MoreAppsHideAdIcon", &PlomaraAds::MoreAppsHideAdIcon);
    c.method("ShowRewardedVideo", &PlomaraAds::ShowRewardedVideo);
    c.method("LoadRewardedVideo", &PlomaraAds::LoadRewardedVideo);
    c.method("IsRewardedVideoAvailable", &PlomaraAds::IsRewardedVideoAvailable);
    c.method("IsHideAds", &PlomaraAds::IsHideAds);
    c.method("RateUs", &PlomaraAds::RateUs);
    c.method("MoreApps", &PlomaraAds::MoreApps);
});

TF_STATICS("PlomaraAds", [](engine::StaticClassBuilder& s) { s.property("Instance", &instanceValue); });
