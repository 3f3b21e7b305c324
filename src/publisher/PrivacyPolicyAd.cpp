#include "publisher/PrivacyPolicyAd.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "publisher/PlomaraAds.h"

void PrivacyPolicyAd::onEnable() {
    PlomaraAds& ads = PlomaraAds::Required();
    if (sceneIndex == 0) PlomaraAdSdk::LayerLog::error("Add Scene Index in PrivacyPolicyAd");
    ads.HideBanner();
}

void PrivacyPolicyAd::onDisable() {
    // A notice that closes with its scene puts no banner back into the scene that replaces it.
    if (isDestroyed()) return;
    PlomaraAds::Required().ShowSmartBanner(sceneIndex);
}

void PrivacyPolicyAd::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("sceneIndex", sceneIndex);
}

TF_COMPONENT(PrivacyPolicyAd);
