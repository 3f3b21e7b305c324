/*
 * Logs the scene's gameid and stores it on awake; visitFields hands over the base class's fields
 * before its own.
 */
#include "publisher/GameId.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/Prefs.h"

void GameId::awake() {
    engine::Log::normal(gameid);
    engine::Prefs::setString("GameId", gameid);
}

void GameId::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("gameid", gameid);
}

TF_COMPONENT(GameId);
