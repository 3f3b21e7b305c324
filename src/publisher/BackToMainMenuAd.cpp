/*
 * Requests ads when the component is enabled, with one static flag shared by its instances to tell
 * the first showing from later ones.
 */
#include "publisher/BackToMainMenuAd.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/PlomaraAds.h"

void BackToMainMenuAd::onEnable() {
    PlomaraAds& ads = PlomaraAds::Required();
    if (isBack) ads.ShowInterstitial(sceneIndex);
    ads.ShowSmartBanner(sceneIndex);
    // Set last, so a first showing cut short by an exception does not count.
    isBack = true;
}

TF_STATICS("BackToMainMenuAd", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) { v.field("isBack", BackToMainMenuAd::isBack); });
});

void BackToMainMenuAd::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("sceneIndex", sceneIndex);
}

TF_COMPONENT(BackToMainMenuAd);
