#include "publisher/PanelAds.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/PlomaraAds.h"

void PanelAds::onEnable() {
    PlomaraAds& ads = PlomaraAds::Required();
    ads.ShowSmartBanner(PanelAdsIndex);
    ads.ShowInterstitial(PanelAdsIndex);
}

void PanelAds::onDisable() {
    // A panel that closes with its scene puts no banner back into the scene that replaces it.
    if (isDestroyed()) return;
    PlomaraAds::Required().ShowSmartBanner(SmartBannerIndex);
}

void PanelAds::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("PanelAdsIndex", PanelAdsIndex);
    v.field("SmartBannerIndex", SmartBannerIndex);
}

TF_COMPONENT(PanelAds);
