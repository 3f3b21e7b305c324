// Every level as "GamePlay" sets it up from the stored level: the level table's row (clock, tally, spawn point,
// enemy group, play-screen changes), the briefing (text, intro) and the objective chain's first objective.

#include <gtest/gtest.h>

#include "platform/engine/app/Application.h"

#include <cstring>

#include "game/GamePlayWorld.h"
#include "platform/engine/math/Vector.h"

using gametest::GamePlayWorld;

namespace {

struct Row {
    int level;
    float time;
    int target;
    int zombies;  // in the level's group
    bool sniper;  // joystick and weapon change hidden
    bool keepsControls0;
    bool scoped;       // sniper panel shown
    bool counterShown;  // once the briefing is closed
    const char* text;
    std::size_t textLength;
};

const Row kRows[] = {
    {1, 120, 2, 3, true, true, false, true, "Shoot 2 Zombies with your Sniper.", 33},
    {2, 150, 3, 4, true, true, false, true, "Use Your Sniper skills and shoot 3 zombies ", 43},
    {3, 180, 4, 5, true, false, false, true, "Use Your Sniper skills and shoot 4 zombies", 42},
    {4, 240, 5, 6, true, false, false, true, "Shoot down 5 zombies with your snipper skills", 45},
    {5, 300, 6, 8, true, false, false, true, "Use Your Sniper skills and shoot 6 zombies", 42},
    {6, 180, 5, 6, false, false, true, false, "Shoot down 5 Zombies  ", 22},
    {7, 210, 6, 7, false, false, false, false, "Shoot down 6 zombies", 20},
    {8, 240, 7, 8, false, false, false, false, "Kill  7 zombies before they attack more people.", 47},
    {9, 270, 8, 9, false, false, false, false,
     "Now you are one of the survivors.Kill  8 zombies before they attack more people. ", 81},
    {10, 300, 10, 12, false, false, false, false, "Shoot down 10 zombies ", 22},
    {11, 120, 3, 4, false, false, false, false, "Shoot down zombies before they attack at school.", 48},
    {12, 150, 6, 7, false, false, false, false, "Repel Zombies attack at hospital. ", 34},
    {13, 180, 8, 9, false, false, false, false, "Kill Zombies before they reach at Restaurant.", 45},
    {14, 210, 9, 10, false, false, false, false, "Clear School from Zombies. ", 27},
    {15, 240, 9, 10, false, false, false, false, "Rescue People in Restaurant by shooting Zombies ", 48},
    {16, 270, 9, 10, false, false, false, false, "Zombies attacked at Hospital. Kill and save lives of people ", 60},
    {17, 300, 5, 6, false, false, false, false,
     "A deadly virus turned humans into zombies. Now you are one of the survivors.Kill zombies before they attack "
     "more people.",
     120},
    {18, 240, 7, 8, false, false, false, false, "Zombies are coming to attack you. Kill 7 zombies", 48},
    {19, 240, 7, 8, false, false, false, false, "Zombies attacked at city. Kill and save lives of people.", 56},
    {20, 240, 8, 9, false, false, false, false, " Zombies are coming to attack you. Kill 8 zombies", 49},
};

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

bool near(engine::Vec3 a, engine::Vec3 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}

bool sameRotation(engine::Quat a, engine::Quat b) {
    return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 1 - 1e-5f;
}

}  // namespace

TEST_F(GamePlayWorld, EveryLevelIsSetUpFromItsRow) {
    // The phone's rules: there the on-screen joystick follows the level table (the desktop hides it, below).
    engine::Application::setPlatform(engine::RuntimePlatform::Android);
    for (const Row& r : kRows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        log.sink().clear();
        play(r.level);
        const std::string n = two(r.level);

        // Clock and tally: the scene's own time (600) is overwritten, nothing counts down behind the briefing.
        EXPECT_FLOAT_EQ(mh().time, r.time);
        EXPECT_EQ(MissionHandler::totalRobotKilled, r.target);
        EXPECT_EQ(text("/Canvas/HUD/StatusBar/TallyText"), "0/" + std::to_string(r.target));
        EXPECT_EQ(count("global value" + std::to_string(r.level)), 1);
        EXPECT_FALSE(GlobalScripts::GameStarted);
        EXPECT_FALSE(GlobalScripts::timeOver);

        // The player at the level's spawn point, its group of zombies spawned.
        engine::GameObject* spawn = object("/World/SpawnPoints/Spawn" + n);
        EXPECT_TRUE(near(object("/Robot")->transform().position(), spawn->transform().position()));
        EXPECT_TRUE(sameRotation(object("/Robot")->transform().rotation(), spawn->transform().rotation()));
        engine::GameObject* group = world.find("EnemyGroup" + n);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->childCount(), r.zombies);
        // Beside the group, the scene's own flight-kit enemies (the drones) carry the tag.
        EXPECT_EQ(countTag("Enemy"), r.zombies + countTagUnder("/Combat/Drones", "Enemy"));
        EXPECT_GE(r.zombies, r.target);

        // Play-screen changes.
        EXPECT_EQ(shown("/Canvas/RobotControls/Joystick"), !r.sniper);
        EXPECT_EQ(shown("/Canvas/RobotControls/GunChange"), !r.sniper);
        EXPECT_EQ(shown("/Canvas/RobotControls/SniperPanel"), r.scoped);
        EXPECT_FALSE(shown("/Canvas/RobotControls/CounterButton"));
        EXPECT_FALSE(shown("/Canvas/ControlSets/JetSet"));  // hidden behind the briefing

        // Briefing: the level's exact text and intro, the intro before it hidden.
        EXPECT_EQ(text("/Canvas/MissionPanel/Box/MissionText"), r.text);
        EXPECT_EQ(std::strlen(r.text), r.textLength);
        EXPECT_TRUE(active("/Canvas/MissionPanel"));
        EXPECT_TRUE(active("/Canvas/MissionPanel/Box/Intros/Intro" + n));
        EXPECT_FALSE(shown("/Canvas/MissionPanel/Box/Intros/Intro" + two(r.level - 1)));

        // The objective chain is at the level and has applied its first objective.
        EXPECT_EQ(ObjectiveHandler::instance->currentLevel, r.level);
        EXPECT_EQ(ObjectiveHandler::instance->Progress, 0);
        EXPECT_TRUE(active("/World/ObjectiveMarkers/Marker" + n));

        // Closing the briefing: the counter button returns only in the sniper levels.
        tap("/Canvas/MissionPanel/Box/CloseButton");
        EXPECT_TRUE(GlobalScripts::GameStarted);
        EXPECT_EQ(shown("/Canvas/RobotControls/CounterButton"), r.counterShown);
        EXPECT_FALSE(shown("/Canvas/ControlSets/JetSet"));
        EXPECT_TRUE(active("/World/Beacons/Beacon" + n));
    }
}

// The briefing hides entry 0 of the control sets for every level, so the table's own column is seen by
// applying a row again with the set shown.
// On the desktop the keys and the mouse move and aim: the on-screen joystick stays hidden in every level, as
// it is on a phone where the level table hides it.
TEST_F(GamePlayWorld, TheDesktopHidesTheTouchJoystickInEveryLevel) {
    for (int level : {1, 6, 7, 11, 20}) {
        SCOPED_TRACE(level);
        engine::Application::setPlatform(engine::RuntimePlatform::Desktop);
        play(level);
        tap("/Canvas/MissionPanel/Box/CloseButton");
        step(2);
        EXPECT_FALSE(shown("/Canvas/RobotControls/Joystick"));
        EXPECT_TRUE(shown("/Canvas/RobotControls/FireButton"));
        engine::Application::setPlatform(engine::RuntimePlatform::Android);
        play(level);
        tap("/Canvas/MissionPanel/Box/CloseButton");
        step(2);
        EXPECT_EQ(shown("/Canvas/RobotControls/Joystick"), level > 5);
    }
    engine::Application::setPlatform(engine::RuntimePlatform::Desktop);
}

TEST_F(GamePlayWorld, OnlyLevelsOneAndTwoLeaveTheFirstControlSet) {
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        play(level);
        object("/Canvas/ControlSets/JetSet")->setActive(true);
        mh().levelSelection();
        EXPECT_EQ(shown("/Canvas/ControlSets/JetSet"), level <= 2);
    }
}

TEST_F(GamePlayWorld, AStoredLevelOutsideTheTablePlaysLevelOneAndStaysStored) {
    for (int value : {0, 21, -3, 99}) {
        SCOPED_TRACE(value);
        play(value);
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
        EXPECT_FLOAT_EQ(mh().time, 120);
        EXPECT_EQ(text("/Canvas/HUD/StatusBar/TallyText"), "0/2");
        EXPECT_EQ(text("/Canvas/MissionPanel/Box/MissionText"), "Shoot 2 Zombies with your Sniper.");
        EXPECT_EQ(ObjectiveHandler::instance->currentLevel, 1);
        EXPECT_EQ(stored(StoredKeys::CurrentLevel), value);
    }
}

TEST_F(GamePlayWorld, AnAbsentLevelKeyPlaysLevelOne) {
    loadGamePlay();
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
    EXPECT_FALSE(engine::Prefs::hasKey(StoredKeys::CurrentLevel));
    EXPECT_EQ(MissionHandler::totalRobotKilled, 2);
}

TEST_F(GamePlayWorld, ReplayingALevelClearsTheZombieCountButNotTheOthers) {
    play(3);
    MissionHandler::robotCount = 2;
    MissionHandler::jetCount = 4;
    MissionHandler::carCount = 1;
    gm().restart();
    step(2);
    EXPECT_EQ(MissionHandler::robotCount, 0);
    EXPECT_EQ(MissionHandler::jetCount, 4);
    EXPECT_EQ(MissionHandler::carCount, 1);
    EXPECT_EQ(text("/Canvas/HUD/StatusBar/TallyText"), "0/4");
}
