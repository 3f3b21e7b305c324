/*
 * Takes a level from its briefing through play to a result screen and on to the next scene load.
 * Creation picks the level from the stored number, the first frame fills the shared health pool
 * and hides the play screen, and showUI begins play. success and fail only schedule the step that
 * shows a result; the navigation methods then store or keep the level number and load a scene.
 * GlobalScripts::GameStarted and the engine's time scale tie these steps together, and other
 * components read them too.
 */
#include "game/scene/GameManager1.h"

#include <string>

#include "game/missions/MissionHandler.h"
#include "game/missions/MissionTexts.h"
#include "game/state/ExecutionOrder.h"
#include "game/state/GlobalScripts.h"
#include "game/state/LevelNumbers.h"
#include "game/state/SceneNames.h"
#include "game/state/SceneObjects.h"
#include "game/state/StoredKeys.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/time/Time.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/MouseLock.h"
#include "platform/kits/flight/FlightDamage.h"
#include "platform/kits/touch/TouchControlRig.h"

using engine::Prefs;
using sceneobjects::entry;
using sceneobjects::hide;
using sceneobjects::show;

namespace {

bool isSniperLevel(int level) { return level >= LevelNumbers::First && level <= LevelNumbers::LastSniperLevel; }

// The character kit's cursor lock asks the game whether locking is allowed now: not while a briefing shows
// (after a restart or the next level too, where checkCursorLock stays true), so that the briefing's clicks
// are its own and the cursor is still free when play begins.
bool briefingShown() {
    // With no controller or no panel this is false, so the lock then depends on checkCursorLock
    // alone.
    const engine::Ref<GameManager1>& gm = GameManager1::instance;
    return gm && gm->Mission_Panel && gm->Mission_Panel->activeInHierarchy();
}

// The constant exists only so that its initializer installs the gate during static initialization.
// The gate reads both conditions at each call, so nothing has to be updated when the briefing
// opens or closes.
const bool kCursorGateInstalled = [] {
    kits::MouseLock::lockGate = [] { return GameManager1::checkCursorLock && !briefingShown(); };
    return true;
}();

}  // namespace

// ---------------------------------------------------------------- level start and play screen

void GameManager1::takeStoredLevel() {
    // The stored key is left as it is; a number without a level plays level 1.
    GlobalScripts::CurrLevelIndex = LevelNumbers::playable(Prefs::getInt(StoredKeys::CurrentLevel));
}

// The rig is a component with its own enabled flag, apart from whether its object is shown. UIs
// entry 0 must exist and carry it.
void GameManager1::setTouchRigEnabled(bool on) {
    engine::Ref<kits::TouchControlRig> rig(entry(UIs, 0)->getComponent<kits::TouchControlRig>());
    rig->setEnabled(on);
}

void GameManager1::awake() {
    instance = this;
    // Every other component of the scene is created after this one and may read the level when it is created.
    takeStoredLevel();
    // Overlay and rig are both switched off: with the rig left enabled, showing the overlay later
    // would bring it on in the same frame.
    hide(entry(UIs, 0));
    setTouchRigEnabled(false);
}

void GameManager1::start() {
    // The jet's hit points are the source for both the robot and the shared pool, so the two forms
    // start equal.
    engine::Ref<kits::CharacterHealth> robotHealth(entry(Players, 0)->getComponent<kits::CharacterHealth>());
    engine::Ref<kits::FlightDamage> jetDamage(entry(Players, 1)->getComponent<kits::FlightDamage>());
    robotHealth->health = jetDamage->hitPoints;
    healthval = jetDamage->hitPoints;
    robotHealth->maxHealth = jetDamage->maxHitPoints;
    totalhealthval = jetDamage->maxHitPoints;
    // The level has to be set before the next two calls, which choose the briefing text and the
    // sniper button by it.
    takeStoredLevel();
    Setmissionstatment();
    clearUI();
}

// Puts the scene in its state before play. Counter_button is touched only in sniper levels;
// elsewhere it keeps the state the scene gave it.
void GameManager1::clearUI() {
    hide(health);
    hide(entry(UIs, 0));
    setTouchRigEnabled(false);
    hide(timebar);
    hide(Status_Bar);
    hide(pause_button);
    GlobalScripts::GameStarted = false;
    hide(entry(controls, 0));
    if (isSniperLevel(GlobalScripts::CurrLevelIndex)) hide(Counter_button);
}

// Begins play. The cursor gate opens only after both of the first two steps: the flag is set and
// the briefing is hidden.
void GameManager1::showUI() {
    checkCursorLock = true;
    hide(Mission_Panel);
    show(health);
    show(entry(UIs, 0));
    // The rig comes on a moment after its overlay, not in the same frame.
    invoke("activeTouchInput", 0.01f);
    show(timebar);
    show(Status_Bar);
    show(pause_button);
    if (isSniperLevel(GlobalScripts::CurrLevelIndex)) show(Counter_button);
    // From here RunStats can take its starting clock value and PauseOnFocusLoss may pause the
    // level.
    GlobalScripts::GameStarted = true;
    engine::Time::setTimeScale(1);
}

void GameManager1::activeTouchInput() { setTouchRigEnabled(true); }

// The bar shows a fraction: 150 of 200 points fills 0.75. The maximum comes from the jet in start
// and must not be zero.
void GameManager1::fixedUpdate() { healthBar->setFillAmount(healthval / totalhealthval); }

void GameManager1::updatebulets() { bullet_left->text = " " + std::to_string(RemianingBullets); }

void GameManager1::Setmissionstatment() {
    // Any other number leaves the text the scene put there.
    std::string_view text = MissionTexts::forLevel(GlobalScripts::CurrLevelIndex);
    if (!text.empty()) missiontext->text = std::string(text);
}

// ---------------------------------------------------------------- outcome and navigation

void GameManager1::success(float Time) {
    engine::Log::normal("success");
    // The step is looked up by this string, so it must match the registered method name, spelling
    // included.
    invoke("successFuntion", Time);
}

void GameManager1::fail(float Time) { invoke("failFuntion", Time); }

void GameManager1::successFuntion() {
    show(everything_panels);
    invoke("Waitcross", 2);
    engine::Log::normal("LevelLock " + std::to_string(Prefs::getInt(StoredKeys::LevelLock)));
    const int level = GlobalScripts::CurrLevelIndex;
    // Winning the highest unlocked level of a set unlocks the next one; the last level of a set unlocks nothing.
    const int levelLock = Prefs::getInt(StoredKeys::LevelLock);
    // Only a win at the lock itself moves it: with the lock at 3, winning level 3 stores 4, while
    // replaying level 2 changes nothing.
    if (level == levelLock && levelLock <= LevelNumbers::LastOfLevelMode - 1) {
        engine::Log::normal("inner");
        Prefs::setInt(StoredKeys::LevelLock, levelLock + 1);
        // Reads the lock just raised, so story mode opens on the win that reaches the threshold.
        // The story_mode test keeps the panel from showing again once the mode is on.
        if (Prefs::getInt(StoredKeys::LevelLock) >= LevelNumbers::StoryModeOpensAt && !GlobalScripts::story_mode) {
            GlobalScripts::story_mode = true;
            show(Story_panel);
            engine::Log::normal("5 story_mode unlocked");
        }
    }
    const int storyLock = Prefs::getInt(StoredKeys::storymodeLock);
    // Story mode has its own lock. The lower bound leaves a lock outside the set, such as 0,
    // unchanged; with 20 as the last level, winning 19 at lock 19 stores 20.
    if (level == storyLock && storyLock >= LevelNumbers::FirstOfStoryMode && storyLock <= LevelNumbers::Last - 1) {
        engine::Log::normal("inner");
        Prefs::setInt(StoredKeys::storymodeLock, storyLock + 1);
        engine::Log::normal("5 story_mode unlocked");
    }
    engine::Time::setTimeScale(1);
}

// Second step of a win: the close button appears and time freezes. cross then swaps the panels and
// leaves time frozen until a navigation method sets it running.
void GameManager1::Waitcross() {
    show(crossbutton);
    engine::Time::setTimeScale(0);
}

void GameManager1::cross() {
    show(successPanel);
    hide(everything_panels);
}

// GameStarted stays true here; the zero time scale is what stops PauseOnFocusLoss from opening the
// pause screen over this one.
void GameManager1::failFuntion() {
    show(failPanel);
    engine::Time::setTimeScale(0);
}

void GameManager1::next() {
    // The stored number decides the wrap, but the level actually played decides the step forward:
    // a stored 21 plays level 1, so the next one stored is 2, not 22.
    const int stored = Prefs::getInt(StoredKeys::CurrentLevel);
    engine::Log::normal("CurrentLevel " + std::to_string(stored));
    if (stored == LevelNumbers::LastOfLevelMode) {
        // Level mode wraps around within itself.
        GlobalScripts::CurrLevelIndex = LevelNumbers::First;
        Prefs::setInt(StoredKeys::CurrentLevel, LevelNumbers::First);
    } else if (stored == LevelNumbers::Last) {
        // So does story mode: there is no level 21 to go on to.
        GlobalScripts::CurrLevelIndex = LevelNumbers::FirstOfStoryMode;
        Prefs::setInt(StoredKeys::CurrentLevel, LevelNumbers::FirstOfStoryMode);
    } else {
        // The reloaded scene copies the stored value into CurrLevelIndex.
        Prefs::setInt(StoredKeys::CurrentLevel, GlobalScripts::CurrLevelIndex + 1);
    }
    engine::SceneManager::loadScene(SceneNames::GamePlay);
    // The result screens leave time at 0 and the reloaded scene's clearUI does not reset it, so it
    // is done here.
    engine::Time::setTimeScale(1);
}

// The stored level is not touched, so the reloaded scene takes the same one again.
void GameManager1::restart() {
    engine::SceneManager::loadScene(SceneNames::GamePlay);
    engine::Time::setTimeScale(1);
}

void GameManager1::mainMenu() {
    // The flag is static and outlives the scene; left true, it would still allow locking in the
    // menu.
    checkCursorLock = false;
    engine::SceneManager::loadScene(SceneNames::MainMenu);
    engine::Time::setTimeScale(1);
}

void GameManager1::pause() {
    // Clearing this also makes a focus loss during the pause do nothing.
    GlobalScripts::GameStarted = false;
    engine::Time::setTimeScale(0);
    show(pausePanel);
}

void GameManager1::resume() {
    GlobalScripts::GameStarted = true;
    engine::Time::setTimeScale(1);
    hide(pausePanel);
}

// ---------------------------------------------------------------- form switching

// Each robot-form enemy group serves some levels; in level 6 neither switch shows its group.
void GameManager1::applyRobotEnemyGroup(bool toRobot) {
    struct Row {
        int level;
        int group;
        bool shownForRobot;
    };
    static constexpr Row kRows[] = {{3, 0, true},  {4, 1, true}, {5, 2, true},  {6, 3, false},
                                    {7, 3, true},  {8, 4, true}, {9, 4, true}, {10, 4, true}};
    const int level = GlobalScripts::CurrLevelIndex;
    // At most one row matches. A level without a row leaves the enemy groups as they are.
    for (const Row& r : kRows) {
        if (level != r.level) continue;
        auto group = entry(MissionHandler::instance->robotEnemies, r.group);
        // Going back to the jet hides the group whatever the row says. Going to the robot, level 7
        // shows group 3, while level 6 keeps that same group hidden.
        group->setActive(toRobot && r.shownForRobot);
        return;
    }
}

void GameManager1::robotTranformation() {
    show(fadeImage);
    invoke("fading", 2);
    auto robot = entry(Players, 0);
    auto jet = entry(Players, 1);
    Targets->setPlayer(robot.get());
    hide(entry(controls, 0));
    show(entry(controls, 1));
    engine::Ref<kits::CharacterHealth> robotHealth(robot->getComponent<kits::CharacterHealth>());
    engine::Ref<kits::FlightDamage> jetDamage(jet->getComponent<kits::FlightDamage>());
    // The damage taken as the jet carries over; the robot's maximum was set in start.
    robotHealth->health = jetDamage->hitPoints;
    // The robot is placed while the jet's transform is still the current one and before show, so
    // it does not appear at its old spot first.
    robot->transform().setPosition(jet->transform().position());
    robot->transform().setRotation(jet->transform().rotation());
    applyRobotEnemyGroup(true);
    show(robot);
    // It stands where the jet was, upright, not turned as the jet was.
    robot->transform().setRotation(engine::Quat::identity());
    show(entry(cameras, 0));
    show(entry(UIs, 0));
    hide(jet);
    hide(entry(cameras, 1));
    hide(entry(UIs, 1));
}

// Swaps what is shown back to the jet; no position, rotation or hit points are copied here.
void GameManager1::jetTranformation() {
    applyRobotEnemyGroup(false);
    show(entry(Players, 1));
    show(entry(cameras, 1));
    show(entry(UIs, 1));
    hide(entry(Players, 0));
    hide(entry(cameras, 0));
    hide(entry(UIs, 0));
}

void GameManager1::fading() { hide(fadeImage); }

void GameManager1::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("RemianingBullets", RemianingBullets);
    v.field("fadeImage", fadeImage);
    v.field("Targets", Targets);
    v.field("controls", controls);
    v.field("healthBar", healthBar);
    v.field("health", health);
    v.field("timebar", timebar);
    v.field("Status_Bar", Status_Bar);
    v.field("pause_button", pause_button);
    v.field("Scope", Scope);
    v.field("Players", Players);
    v.field("cameras", cameras);
    v.field("UIs", UIs);
    v.field("missiontext", missiontext);
    v.field("bullet_left", bullet_left);
    v.field("Story_panel", Story_panel);
    v.field("pausePanel", pausePanel);
    v.field("successPanel", successPanel);
    v.field("everything_panels", everything_panels);
    v.field("crossbutton", crossbutton);
    v.field("failPanel", failPanel);
    v.field("Mission_Panel", Mission_Panel);
    v.field("Gun_Changeee", Gun_Changeee);
    v.field("Joy_stick", Joy_stick);
    v.field("Snipper_Panel", Snipper_Panel);
    v.field("Counter_button", Counter_button);
}

// The names given to invoke in this class (activeTouchInput, successFuntion, Waitcross,
// failFuntion, fading) are registered here; rename both together.
TF_COMPONENT(GameManager1, [](auto& c) {
    c.executionOrder(ExecutionOrder::GameManager1);
    c.method("clearUI", &GameManager1::clearUI);
    c.method("showUI", &GameManager1::showUI);
    c.method("activeTouchInput", &GameManager1::activeTouchInput);
    c.method("updatebulets", &GameManager1::updatebulets);
    c.method("Setmissionstatment", &GameManager1::Setmissionstatment);
    c.method("success", &GameManager1::success);
    c.method("fail", &GameManager1::fail);
    c.method("successFuntion", &GameManager1::successFuntion);
    c.method("Waitcross", &GameManager1::Waitcross);
    c.method("cross", &GameManager1::cross);
    c.method("failFuntion", &GameManager1::failFuntion);
    c.method("next", &GameManager1::next);
    c.method("restart", &GameManager1::restart);
    c.method("mainMenu", &GameManager1::mainMenu);
    c.method("pause", &GameManager1::pause);
    c.method("resume", &GameManager1::resume);
    c.method("robotTranformation", &GameManager1::robotTranformation);
    c.method("jetTranformation", &GameManager1::jetTranformation);
    c.method("fading", &GameManager1::fading);
});

TF_STATICS("GameManager1", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) {
        // These belong to the class, not to one object, so they are registered here and not in
        // visitFields.
        v.field("checkCursorLock", GameManager1::checkCursorLock);
        v.field("healthval", GameManager1::healthval);
        v.field("totalhealthval", GameManager1::totalhealthval);
    });
    s.property("instance", +[]() -> GameManager1* { return GameManager1::instance.get(); });
});
