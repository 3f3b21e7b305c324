/*
 * Ties the facade's banner to this component's life: shown for sceneIndex on enable, hidden on
 * disable.
 */
#include "publisher/LoadingAd.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/PlomaraAds.h"

void LoadingAd::onEnable() { PlomaraAds::Required().ShowSmartBanner(sceneIndex); }
void LoadingAd::onDisable() { PlomaraAds::Required().HideBanner(); }
// Hides once more on destruction, whether or not onDisable has already done so.
void LoadingAd::onDestroy() { PlomaraAds::Required().HideBanner(); }

void LoadingAd::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("sceneIndex", sceneIndex);
}

TF_COMPONENT(LoadingAd);
