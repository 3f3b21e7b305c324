/*
 * Requests both ads of one placement on each enable. Nothing is undone on disable, and a missing
 * facade makes onEnable throw.
 */
#include "publisher/SelectionSceneAds.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/PlomaraAds.h"

void SelectionSceneAds::onEnable() {
    PlomaraAds& ads = PlomaraAds::Required();
    ads.ShowInterstitial(sceneIndex);
    ads.ShowSmartBanner(sceneIndex);
}

void SelectionSceneAds::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("sceneIndex", sceneIndex);
}

TF_COMPONENT(SelectionSceneAds);
