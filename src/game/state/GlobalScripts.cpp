/*
 * Puts the shared static state back to its starting values and registers each field with the
 * engine under its own name. The reset and the registration both repeat the header's fields, so a
 * new field belongs in both.
 */
#include "game/state/GlobalScripts.h"

#include "platform/engine/core/Registration.h"

// The values must match the header's initialisers. A field left out here would carry its value
// from one test into the next.
void GlobalScripts::resetForTests() {
    ShowMainMenuAdd = false;
    mainmenu_checkbt = 0;
    gameState = GameState::GameReady;
    damage_player = 0;
    HeadShot = false;
    DimndCount = 0;
    CurrLevelIndex = 0;
    currIndex = false;
    timeOver = false;
    GameStarted = false;
    story_mode = false;
}

TF_STATICS("GlobalScripts", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) {
        v.field("ShowMainMenuAdd", GlobalScripts::ShowMainMenuAdd);
        v.field("mainmenu_checkbt", GlobalScripts::mainmenu_checkbt);
        v.field("gameState", GlobalScripts::gameState);
        v.field("damage_player", GlobalScripts::damage_player);
        v.field("HeadShot", GlobalScripts::HeadShot);
        v.field("DimndCount", GlobalScripts::DimndCount);
        v.field("CurrLevelIndex", GlobalScripts::CurrLevelIndex);
        v.field("currIndex", GlobalScripts::currIndex);
        v.field("timeOver", GlobalScripts::timeOver);
        v.field("GameStarted", GlobalScripts::GameStarted);
        v.field("story_mode", GlobalScripts::story_mode);
    });
});
