/*
 * Sets up and runs a timed kill mission from a table of level rows. start clears the shared state,
 * levelSelection spawns the enemies, places the player and applies the level's row, and setText
 * shows the tally. From then on update counts the time down and fails the mission when it runs
 * out. deathCounter does not add a kill itself: robotCount must be raised before it is called, and
 * it then refreshes the text and reports success at the target. GameManager1's instance has to
 * exist before start, because the screen changes are made through it.
 */
#include "game/missions/MissionHandler.h"

#include <array>
#include <cmath>
#include <span>

#include "game/scene/GameManager1.h"
#include "game/state/ExecutionOrder.h"
#include "game/state/GlobalScripts.h"
#include "game/state/LevelNumbers.h"
#include "game/state/SceneObjects.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"

using sceneobjects::entry;
using sceneobjects::hide;
using sceneobjects::show;

namespace {

// Play-screen changes a level row applies, in the order the row lists them.
enum class ScreenChange { HideControls0, HideJoystick, HideGunChange, ShowSniperPanel, HideCounterButton };

// The changes span only points at one of the arrays below, which have static storage; an array
// local to a function would leave it dangling. spawnPoint counts from 0, so level 1 uses entry 0
// of playerPositions.
struct LevelRow {
    float timeLimit;
    int spawnPoint;
    int enemyGroup;
    int killTarget;
    std::span<const ScreenChange> changes;
};

using C = ScreenChange;
// Levels 1 and 2 leave entry 0 of the controls alone; kSniper, for levels 3 to 5, hides it too.
constexpr ScreenChange kSniperOpen[] = {C::HideJoystick, C::HideGunChange};
constexpr ScreenChange kSniper[] = {C::HideControls0, C::HideJoystick, C::HideGunChange};
// Used by level 6 alone, the one row that shows the sniper panel.
constexpr ScreenChange kScoped[] = {C::HideControls0, C::ShowSniperPanel, C::HideCounterButton};
constexpr ScreenChange kFree[] = {C::HideControls0, C::HideCounterButton};

// One row per level, level 1 first.
const std::array<LevelRow, 20> kLevelTable = {{
    {120, 0, 0, 2, kSniperOpen},
    {150, 1, 1, 3, kSniperOpen},
    {180, 2, 2, 4, kSniper},
    {240, 3, 3, 5, kSniper},
    {300, 4, 4, 6, kSniper},
    {180, 5, 5, 5, kScoped},
    {210, 6, 6, 6, kFree},
    {240, 7, 7, 7, kFree},
    {270, 8, 8, 8, kFree},
    {300, 9, 9, 10, kFree},
    {120, 10, 10, 3, kFree},
    {150, 11, 11, 6, kFree},
    {180, 12, 12, 8, kFree},
    {210, 13, 13, 9, kFree},
    {240, 14, 14, 9, kFree},
    {270, 15, 15, 9, kFree},
    {300, 16, 16, 5, kFree},
    {240, 17, 17, 7, kFree},
    {240, 18, 18, 7, kFree},
    {240, 19, 19, 8, kFree},
}};

// Each change touches one object and leaves the rest as the scene has them, so a row lists just
// its differences. A new ScreenChange value needs a case here, or it has no effect.
void apply(ScreenChange change, GameManager1& gm) {
    switch (change) {
        case C::HideControls0: hide(entry(gm.controls, 0)); break;
        case C::HideJoystick: hide(gm.Joy_stick); break;
        case C::HideGunChange: hide(gm.Gun_Changeee); break;
        case C::ShowSniperPanel: show(gm.Snipper_Panel); break;
        case C::HideCounterButton: hide(gm.Counter_button); break;
    }
}

// The clock shows one whole-second count (the time left truncated toward zero) as minutes and two-digit
// seconds: 119.7 s reads 1:59, 65 s 1:05, the last fraction of a second 0:00.
int wholeSeconds(float secondsLeft) { return secondsLeft > 0 ? static_cast<int>(secondsLeft) : 0; }

std::string minutesOf(float secondsLeft) { return std::to_string(wholeSeconds(secondsLeft) / 60); }

// For 65.8 s the count is 65, and 65 % 60 = 5 is padded to "05". Minutes and seconds start from
// the same truncated count, so they cannot disagree and the seconds never read 60.
std::string secondsOf(float secondsLeft) {
    const int s = wholeSeconds(secondsLeft) % 60;
    return (s < 10 ? "0" : "") + std::to_string(s);
}

}  // namespace

std::string MissionHandler::clockText(float secondsLeft) {
    return minutesOf(secondsLeft) + ":" + secondsOf(secondsLeft);
}

// The tally and flags are static and outlive the scene, so they are reset here first.
// levelSelection must run before setText, because it sets the target shown after the slash.
void MissionHandler::start() {
    instance = this;
    GlobalScripts::timeOver = false;
    GlobalScripts::GameStarted = true;
    totalRobotKilled = 0;
    robotCount = 0;
    levelSelection();
    setText();
}

void MissionHandler::levelSelection() {
    const int level = GlobalScripts::CurrLevelIndex;
    // The level's enemy group is spawned before its row is looked up. A level without a group (a number outside
    // the table) spawns nothing rather than reading past the list.
    if (auto group = entry(enemiesList, level - 1)) {
        engine::GameObject* copy = engine::instantiate(*group, transform().position(), transform().rotation());
        // Switched on explicitly, so a template kept inactive in the scene still gives an active
        // group.
        copy->setActive(true);
    }
    // A level that matches no row leaves the clock, the player's place and the play screen as they
    // were.
    for (int row = LevelNumbers::First; row <= LevelNumbers::Last; ++row) {
        if (level != row) continue;
        const LevelRow& r = kLevelTable[static_cast<std::size_t>(row - 1)];
        time = r.timeLimit;
        engine::Log::normal("global value" + std::to_string(level));
        auto player = entry(Player, 0);
        auto spawn = entry(playerPositions, r.spawnPoint);
        player->transform().setPosition(spawn->transform().position());
        player->transform().setRotation(spawn->transform().rotation());
        GameManager1& gm = *GameManager1::instance;
        for (ScreenChange change : r.changes) apply(change, gm);
        totalRobotKilled = r.killTarget;
    }
}

void MissionHandler::setText() {
    totalRobottext->text = std::to_string(robotCount) + "/" + std::to_string(totalRobotKilled);
}

void MissionHandler::update() {
    if (GlobalScripts::timeOver || !GlobalScripts::GameStarted) return;
    // The text is written before the tick, so it shows the time left at the start of this frame.
    minutes = minutesOf(time);
    seconds = secondsOf(time);
    timerText->text = minutes + ":" + seconds;
    time -= engine::Time::deltaTime();
    if (time <= 0 && !GlobalScripts::timeOver) {
        // Raised before fail, so the check at the top of update stops the following frames and the
        // loss is reported once.
        GlobalScripts::timeOver = true;
        GameManager1::instance->fail(2);
    }
}

void MissionHandler::deathCounter() {
    // Kills past the target are cut back: 6 kills with a target of 5 read 5/5.
    if (robotCount >= totalRobotKilled) robotCount = totalRobotKilled;
    setText();
    if (robotCount >= totalRobotKilled) GameManager1::instance->success(3);
}

void MissionHandler::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("dummyCar", dummyCar);
    v.field("time", time);
    v.field("minutes", minutes);
    v.field("seconds", seconds);
    v.field("timerText", timerText);
    v.field("Player", Player);
    v.field("totalRobottext", totalRobottext);
    v.field("enemiesList", enemiesList);
    v.field("robotEnemies", robotEnemies);
    v.field("playerPositions", playerPositions);
}

TF_COMPONENT(MissionHandler, [](auto& c) {
    c.executionOrder(ExecutionOrder::MissionHandler);
    c.method("levelSelection", &MissionHandler::levelSelection);
    c.method("setText", &MissionHandler::setText);
    c.method("deathCounter", &MissionHandler::deathCounter);
});

TF_STATICS("MissionHandler", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) {
        v.field("totalRobotKilled", MissionHandler::totalRobotKilled);
        v.field("totaljetKilled", MissionHandler::totaljetKilled);
        v.field("totalCarKilled", MissionHandler::totalCarKilled);
        v.field("robotCount", MissionHandler::robotCount);
        v.field("jetCount", MissionHandler::jetCount);
        v.field("carCount", MissionHandler::carCount);
    });
    // The leading + turns the lambda into a plain function pointer. It reads instance on each
    // call, so it follows the handler that started last.
    s.property("instance", +[]() -> MissionHandler* { return MissionHandler::instance.get(); });
    s.method("clockText", &MissionHandler::clockText);
});
