/*
 * Stores the scene's prefix in the preferences when the component awakes; content addresses built
 * before then use whatever was stored earlier.
 */
#include "publisher/GameId.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "platform/engine/prefs/Prefs.h"

void GameId::awake() {
    PlomaraAdSdk::LayerLog::normal(gameid);
    engine::Prefs::setString("GameId", gameid);
}

void GameId::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("gameid", gameid);
}

TF_COMPONENT(GameId);
