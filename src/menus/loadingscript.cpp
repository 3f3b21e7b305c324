/*
 * Shows or hides the privacy notice by one stored integer, which update() checks every frame and
 * WaitforLoad() sets on acceptance.
 */
#include "menus/loadingscript.h"

#include "game/state/SceneObjects.h"
#include "game/state/StoredKeys.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/prefs/Prefs.h"

using engine::Prefs;

void loadingscript::start() {
    // The text must match the method's name. The notice is checked only once, here; accepting it
    // later does not cancel the call.
    if (Privacy->activeInHierarchy()) invoke("Exitbutton1", 6.0f);
}

void loadingscript::update() {
    // Exactly 1: any other stored value keeps the notice up.
    if (Prefs::getInt(StoredKeys::PrivacyPolicy) == 1) sceneobjects::hide(Privacy);
}

void loadingscript::WaitforLoad() {
    // Only 0 is replaced: a stored 2 stays, and the notice with it.
    if (Prefs::getInt(StoredKeys::PrivacyPolicy) != 0) return;
    Prefs::setInt(StoredKeys::PrivacyPolicy, 1);
    sceneobjects::hide(Privacy);
}

void loadingscript::Exitbutton1() { sceneobjects::show(Exitbutton); }

void loadingscript::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("Menu", Menu);
    v.field("Privacy", Privacy);
    v.field("Exitbutton", Exitbutton);
}

TF_COMPONENT(loadingscript, [](auto& c) {
    c.method("WaitforLoad", &loadingscript::WaitforLoad);
    c.method("Exitbutton1", &loadingscript::Exitbutton1);
});
