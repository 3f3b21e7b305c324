#include "publisher/LoadingAd.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/PlomaraAds.h"

void LoadingAd::onEnable() { PlomaraAds::Required().ShowSmartBanner(sceneIndex); }
// When the scene goes, its facade may go first; the banner, a placeholder in the same scene, goes with it.
void LoadingAd::onDisable() {
    if (PlomaraAds* ads = PlomaraAds::Instance()) ads->HideBanner();
}
void LoadingAd::onDestroy() {
    if (PlomaraAds* ads = PlomaraAds::Instance()) ads->HideBanner();
}

void LoadingAd::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("sceneIndex", sceneIndex);
}

TF_COMPONENT(LoadingAd);
