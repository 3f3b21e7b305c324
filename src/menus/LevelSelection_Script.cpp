/*
 * Turns stored progress into the state of the level buttons, and a pick into a scene load. start()
 * repairs the stored values, reads them and marks both lists through markButtons(). Levels() then
 * checks a pick against the locks, stores it and starts LoadScene(), which fills the bar frame by
 * frame and holds the new scene back until the bar is full.
 */
#include "menus/LevelSelection_Script.h"

#include <string>

#include <fmt/format.h>

#include "game/state/GlobalScripts.h"
#include "game/state/LevelNumbers.h"
#include "game/state/SceneNames.h"
#include "game/state/SceneObjects.h"
#include "game/state/StoredKeys.h"
#include "menus/MenuFormat.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/kits/ui/TweenRotation.h"
#include "platform/kits/ui/TweenScale.h"

using engine::GameObject;
using engine::Prefs;
using engine::Ref;
using sceneobjects::entry;
using sceneobjects::hide;
using sceneobjects::show;

namespace {

// The child layout every level button is built with.
constexpr int kLockOverlay = 0;
// Child 1 is left alone by this code.
constexpr int kNewestMarker = 2;
constexpr int kPassedMarker = 3;

// Goes by position, so reordering a button's children would show or hide the wrong object.
Ref<GameObject> childOf(const Ref<GameObject>& go, int i) { return Ref<GameObject>(go->child(i)); }

void setInteractable(const Ref<GameObject>& go) {
    Ref<engine::ui::Button> button(go->getComponent<engine::ui::Button>());
    button->setInteractable(true);
}

}  // namespace

// The repairs come before the reads below, so the buttons are marked from the corrected values.
void LevelSelection_Script::start() {
    hide(particals);
    // An absent key reads 0, so a fresh install gets level 1 here.
    if (Prefs::getInt(StoredKeys::LevelLock) == 0) Prefs::setInt(StoredKeys::LevelLock, LevelNumbers::First);
    // Together with the next check this keeps the value within 11 to 20: 0 becomes 11 and 25
    // becomes 20.
    if (Prefs::getInt(StoredKeys::storymodeLock) < LevelNumbers::FirstOfStoryMode)
        Prefs::setInt(StoredKeys::storymodeLock, LevelNumbers::FirstOfStoryMode);
    if (Prefs::getInt(StoredKeys::storymodeLock) > LevelNumbers::Last)
        Prefs::setInt(StoredKeys::storymodeLock, LevelNumbers::Last);
    if (Prefs::getInt(StoredKeys::CurrentLevel) == 0) Prefs::setInt(StoredKeys::CurrentLevel, LevelNumbers::First);

    unlocklevels = Prefs::getInt(StoredKeys::LevelLock);
    unlockstorymode = Prefs::getInt(StoredKeys::storymodeLock);

    // Story mode opens once level 5 has been won, that is at 6 and not before.
    if (unlocklevels >= LevelNumbers::StoryModeOpensAt) {
        // The story mode button shares the level buttons' layout as far as child 0, the lock
        // overlay.
        setInteractable(storymode_panel);
        hide(childOf(storymode_panel, kLockOverlay));
        GlobalScripts::story_mode = true;
    }

    // Back to normal speed, since the loading bar advances by deltaTime().
    engine::Time::setTimeScale(1);
    pressed = false;

    // The count is one more than the index of the newest level: with 4 stored, entries 0 to 3 open
    // and entry 3 is the newest.
    markButtons(levelsContent, unlocklevels, unlocklevels - 1);
    // Story levels start at 11 but the list starts at 0: with 13 stored, three buttons open and
    // entry 2 is the newest.
    markButtons(levelsContent1, unlockstorymode - LevelNumbers::LastOfLevelMode,
                unlockstorymode - LevelNumbers::FirstOfStoryMode);
}

// With 3 unlocked and newest 2, entries 0 and 1 swap the newest marker for the passed one, while
// entry 2 keeps it. Buttons past the count are not touched and stay as the scene placed them.
void LevelSelection_Script::markButtons(const std::vector<Ref<GameObject>>& list, int unlocked, int newest) {
    for (int i = 0; i < unlocked; ++i) {
        const Ref<GameObject> button = entry(list, i);
        setInteractable(button);
        // The same button on each pass, so enabling its two tweens again changes nothing.
        const Ref<GameObject> newestButton = entry(list, newest);
        Ref<kits::TweenRotation> spin(childOf(newestButton, kNewestMarker)->getComponent<kits::TweenRotation>());
        spin->setEnabled(true);
        Ref<kits::TweenScale> pulse(newestButton->getComponent<kits::TweenScale>());
        pulse->setEnabled(true);
        hide(childOf(button, kLockOverlay));
        if (i < newest) {
            hide(childOf(button, kNewestMarker));
            show(childOf(button, kPassedMarker));
        }
    }
}

void LevelSelection_Script::levelmode() {
    show(level_selection);
    show(particals);
    hide(MODE_SELECTION);
}

void LevelSelection_Script::storymode() {
    show(level_selection1);
    show(particals);
    hide(MODE_SELECTION);
}

void LevelSelection_Script::Levels(int n) {
    // Set on every pick, also one that is then refused: the game scene takes the stored level anyway.
    GlobalScripts::CurrLevelIndex = n;
    // Stays set until start() runs again, so a second tap during the load cannot start another one
    // or change the stored level.
    if (pressed) return;
    const bool open = Prefs::getInt(StoredKeys::LevelLock) >= n || Prefs::getInt(StoredKeys::storymodeLock) >= n;
    if (!open) return;
    pressed = true;
    // Written before the load starts, because the game scene reads it when it loads.
    Prefs::setInt(StoredKeys::CurrentLevel, n);
    show(loadingPannel);
    startRoutine(LoadScene());
}

void LevelSelection_Script::back() { engine::SceneManager::loadScene(SceneNames::MainMenu); }

// The level panels have no way back to the mode panel.
void LevelSelection_Script::levelback() {}

engine::Routine LevelSelection_Script::LoadScene() {
    // Puts the start of the load one frame after the loading panel is shown.
    co_await engine::nextFrame();
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::loadSceneAsync(SceneNames::GamePlay);
    // Without this the scene could take over as soon as it is loaded, before the bar is full.
    load->allowSceneActivation = false;
    engine::Log::normal(fmt::format("Pro :{}", load->progress()));
    while (!load->isDone()) {
        hide(particals);
        // The bar is a fixed ten-second wait, whatever the load's real progress.
        loadingSlider->setValue(loadingSlider->value() + engine::Time::deltaTime() * 0.1f);
        // Halves round up, so a bar at 0.125 shows 13%.
        loadingText->setText(
            fmt::format("<size=35>{0}%</size>", menuformat::wholeAwayFromZero(loadingSlider->value() * 100)));
        // Both must hold: the load is far enough along and the bar is full. The exact comparison
        // relies on the slider stopping at a maximum of 1.
        if (load->progress() >= 0.9f && loadingSlider->value() == 1.0f) load->allowSceneActivation = true;
        co_await engine::nextFrame();
    }
}

void LevelSelection_Script::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("levelsContent", levelsContent);
    v.field("levelsContent1", levelsContent1);
    // This field and the two unlock counts are visited too, but start() sets all three afresh.
    v.field("pressed", pressed);
    v.field("loadingPannel", loadingPannel);
    v.field("level_selection", level_selection);
    v.field("level_selection1", level_selection1);
    v.field("particals", particals);
    v.field("storymode_panel", storymode_panel);
    v.field("MODE_SELECTION", MODE_SELECTION);
    v.field("loadingSlider", loadingSlider);
    v.field("unlocklevels", unlocklevels);
    v.field("unlockstorymode", unlockstorymode);
    v.field("loadingText", loadingText);
}

TF_COMPONENT(LevelSelection_Script, [](auto& c) {
    c.method("levelmode", &LevelSelection_Script::levelmode);
    c.method("storymode", &LevelSelection_Script::storymode);
    c.method("Levels", &LevelSelection_Script::Levels);
    c.method("back", &LevelSelection_Script::back);
    c.method("levelback", &LevelSelection_Script::levelback);
    c.method("LoadScene", &LevelSelection_Script::LoadScene);
});
