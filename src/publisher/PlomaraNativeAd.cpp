/*
 * Ties a native ad to the enabled state of its object. Showing passes the object as the panel, but
 * hiding passes sceneIndex alone, so the index must not change in between.
 */
#include "publisher/PlomaraNativeAd.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/PlomaraAds.h"

void PlomaraNativeAd::onEnable() {
    if (auto* ads = PlomaraAds::Instance()) ads->ShowNativeAd(gameObject(), sceneIndex);
}

void PlomaraNativeAd::onDisable() {
    if (auto* ads = PlomaraAds::Instance()) ads->HideNativeAd(sceneIndex);
}

void PlomaraNativeAd::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("sceneIndex", sceneIndex);
}

TF_COMPONENT(PlomaraNativeAd);
