/*
 * Requests a banner on each enable and leaves it up on disable; a missing facade makes onEnable
 * throw.
 */
#include "publisher/ShowSmartBanner.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/PlomaraAds.h"

void ShowSmartBanner::onEnable() { PlomaraAds::Required().ShowSmartBanner(sceneIndex); }

void ShowSmartBanner::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("sceneIndex", sceneIndex);
}

TF_COMPONENT(ShowSmartBanner);
