/*
 * Carries out the main menu's buttons: each method either loads a scene, calls the ad facade,
 * swaps the menu with the exit prompt or quits. The class keeps no state of its own beyond the two
 * panel references, so which panel is active is the only record of where the player is.
 */
#include "menus/MainMenu_Script.h"

#include "game/state/SceneNames.h"
#include "game/state/SceneObjects.h"
#include "menus/AdFacade.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/scenes/SceneManager.h"

using sceneobjects::hide;
using sceneobjects::show;

void MainMenu_Script::play() { engine::SceneManager::loadScene(SceneNames::LevelSelection); }

void MainMenu_Script::more() {
    // Looked up on each tap rather than kept, so no reference to the facade is held between taps.
    engine::Ref<AdFacade> ads(AdFacade::Instance());
    ads->MoreApps();
}

void MainMenu_Script::rate() {
    engine::Ref<AdFacade> ads(AdFacade::Instance());
    ads->RateUs();
}

// Only swaps the panels; the application quits in yes(), and no() undoes the swap.
void MainMenu_Script::exit() {
    show(exitPanel);
    hide(MAIN_MENU);
}

void MainMenu_Script::no() {
    hide(exitPanel);
    show(MAIN_MENU);
}

// Nothing on this screen needs saving: every stored value was written when it changed.
void MainMenu_Script::yes() { engine::Application::quit(); }

void MainMenu_Script::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("exitPanel", exitPanel);
    v.field("MAIN_MENU", MAIN_MENU);
}

TF_COMPONENT(MainMenu_Script, [](auto& c) {
    c.method("play", &MainMenu_Script::play);
    c.method("more", &MainMenu_Script::more);
    c.method("rate", &MainMenu_Script::rate);
    c.method("exit", &MainMenu_Script::exit);
    c.method("no", &MainMenu_Script::no);
    c.method("yes", &MainMenu_Script::yes);
});
