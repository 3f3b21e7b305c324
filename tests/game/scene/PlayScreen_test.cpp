// The game scene's controller at the start of a level and during play: the health pool, the briefing gate,
// the touch controls, the cursor lock rule, the ammunition text, pause and the start order of a reloaded scene.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/GamePlayWorld.h"
#include "platform/engine/input/Cursor.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/random/Random.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/flight/FlightDamage.h"
#include "platform/kits/touch/TouchControlRig.h"
#include "support/FileText.h"

using gametest::GamePlayWorld;

TEST_F(GamePlayWorld, TheHealthPoolComesFromTheJet) {
    engine::Prefs::setInt(StoredKeys::CurrentLevel, 8);
    ASSERT_TRUE(world.loadNow(world.buildList().indexOf("GamePlay")));
    object("/Jet")->getComponent<kits::FlightDamage>()->hitPoints = 250;  // before the first frame
    step(2);  // the second frame holds the first physics step
    auto* robot = object("/Robot")->getComponent<kits::CharacterHealth>();
    EXPECT_FLOAT_EQ(robot->health, 250);
    EXPECT_FLOAT_EQ(robot->maxHealth, 500);
    EXPECT_FLOAT_EQ(GameManager1::healthval, 250);
    EXPECT_FLOAT_EQ(GameManager1::totalhealthval, 500);
    EXPECT_FLOAT_EQ(gm().healthBar->fillAmount(), 0.5f);
    GameManager1::healthval = 125;
    step(2);
    EXPECT_FLOAT_EQ(gm().healthBar->fillAmount(), 0.25f);
}

TEST_F(GamePlayWorld, TheBriefingHoldsThePlayScreenBackUntilItIsClosed) {
    play(7);
    for (const char* path : {"/Canvas/HUD/Health", "/Canvas/RobotControls", "/Canvas/HUD/TimeBar",
                             "/Canvas/HUD/StatusBar", "/Canvas/HUD/PauseButton"})
        EXPECT_FALSE(shown(path)) << path;
    EXPECT_TRUE(shown("/Canvas/MissionPanel"));
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_FALSE(GameManager1::checkCursorLock);
    run(3);
    EXPECT_FLOAT_EQ(mh().time, 210);  // no clock behind the briefing

    closeBriefing();
    for (const char* path : {"/Canvas/HUD/Health", "/Canvas/RobotControls", "/Canvas/HUD/TimeBar",
                             "/Canvas/HUD/StatusBar", "/Canvas/HUD/PauseButton"})
        EXPECT_TRUE(shown(path)) << path;
    EXPECT_FALSE(shown("/Canvas/MissionPanel"));
    EXPECT_FALSE(shown("/Canvas/ControlSets/JetSet"));  // stays hidden until a form switch
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_TRUE(GameManager1::checkCursorLock);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GamePlayWorld, TheTouchRigComesOnAMomentAfterItsOverlay) {
    play(9);
    auto* rig = object("/Canvas/RobotControls")->getComponent<kits::TouchControlRig>();
    EXPECT_FALSE(rig->enabled());
    closeBriefing();
    EXPECT_TRUE(shown("/Canvas/RobotControls"));
    EXPECT_FALSE(rig->enabled());  // the same frame
    step();                        // 1/60 s later: past the 0.01 s
    EXPECT_TRUE(rig->enabled());
}

TEST_F(GamePlayWorld, TheCursorLocksOnlyOnceTheBriefingIsClosed) {
    auto click = [&] {
        engine::Input::pushMouseButtonDown(0);
        step();
        engine::Input::pushMouseButtonUp(0);
        step();
    };
    play(3);
    click();
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
    closeBriefing();
    click();
    EXPECT_EQ(engine::Cursor::describe(), "locked hidden");
    engine::Input::pushKeyDown(27);
    step();
    engine::Input::pushKeyUp(27);
    step(3);
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
    click();
    EXPECT_EQ(engine::Cursor::describe(), "locked hidden");

    // Restart and next keep the rule; home frees the cursor.
    gm().restart();
    step(2);
    EXPECT_TRUE(GameManager1::checkCursorLock);
    gm().next();
    step(2);
    EXPECT_TRUE(GameManager1::checkCursorLock);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 4);
    gm().mainMenu();
    step(2);
    EXPECT_FALSE(GameManager1::checkCursorLock);
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
}

TEST_F(GamePlayWorld, TheAmmunitionTextIsASpaceAndTheCount) {
    play(1);
    gm().RemianingBullets = 7;
    gm().updatebulets();
    EXPECT_EQ(text("/Canvas/RobotControls/AmmoText"), " 7");
}

TEST_F(GamePlayWorld, PauseStopsTheClockAndShowsTheLevelsObjective) {
    play(12);
    closeBriefing();
    run(1);
    const std::string shownBefore = text("/Canvas/HUD/TimeBar/TimerText");
    const float left = mh().time;
    tap("/Canvas/HUD/PauseButton");
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(shown("/Canvas/PausePanel"));
    EXPECT_EQ(text("/Canvas/PausePanel/Box/Objective"), "Hold the hospital wards.");
    run(5);
    EXPECT_EQ(text("/Canvas/HUD/TimeBar/TimerText"), shownBefore);
    EXPECT_FLOAT_EQ(mh().time, left);
    tap("/Canvas/PausePanel/Box/ResumeButton");
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(shown("/Canvas/PausePanel"));
    run(1);
    EXPECT_LT(mh().time, left - 0.9f);
}

// The desktop's pause control is Escape together with the "pause" button of the touch controls.
TEST_F(GamePlayWorld, ThePauseControlPausesAndResumesAndWhilePausedTheCursorStaysFree) {
    auto pauseControl = [&] {
        engine::Input::pushKeyDown(27);
        engine::VirtualButtons::setDown("pause");
        step();
        engine::Input::pushKeyUp(27);
        engine::VirtualButtons::setUp("pause");
        step(2);
    };
    auto click = [&] {
        engine::Input::pushMouseButtonDown(0);
        step();
        engine::Input::pushMouseButtonUp(0);
        step();
    };
    play(1);
    pauseControl();  // under the briefing the pause button is hidden: nothing to pause
    EXPECT_FALSE(shown("/Canvas/PausePanel"));
    closeBriefing();
    click();
    EXPECT_EQ(engine::Cursor::describe(), "locked hidden");
    pauseControl();
    EXPECT_TRUE(shown("/Canvas/PausePanel"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
    // A click on the pause screen leaves the cursor free for its buttons; the press under it is not the HUD's.
    click();
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
    EXPECT_TRUE(shown("/Canvas/PausePanel"));
    pauseControl();
    EXPECT_FALSE(shown("/Canvas/PausePanel"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(GlobalScripts::GameStarted);
    click();
    EXPECT_EQ(engine::Cursor::describe(), "locked hidden");
}

TEST_F(GamePlayWorld, ALevelBeyondTheStatementsLeavesTheObjectiveText) {
    play(2);
    GlobalScripts::CurrLevelIndex = 21;
    MissionController::instance->missionstatement->text = "as placed";
    MissionController::instance->selectlevelstart();
    EXPECT_EQ(text("/Canvas/PausePanel/Box/Objective"), "as placed");
    GlobalScripts::CurrLevelIndex = 20;
    MissionController::instance->selectlevelstart();
    EXPECT_EQ(text("/Canvas/PausePanel/Box/Objective"), "Make the last stand at the city gate.");
}

TEST_F(GamePlayWorld, PraiseTextsComeTwiceAsOftenNiceAsGood) {
    play(1);
    engine::Random::seed(1234);
    int good = 0, nice = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string t = MissionController::instance->GetMissionText(i);
        good += t == "Good Work !";
        nice += t == "Nice Work!";
    }
    EXPECT_EQ(good + nice, 3000);
    EXPECT_NEAR(nice / static_cast<double>(good), 2.0, 0.25);
}

// The level after next() is the stored one before any component reads it, and its clock waits for the briefing.
TEST_F(GamePlayWorld, NextFromLevelFourSetsLevelFiveUp) {
    play(4);
    closeBriefing();
    log.sink().clear();
    gm().next();
    EXPECT_EQ(count("CurrentLevel 4"), 1);
    EXPECT_EQ(stored(StoredKeys::CurrentLevel), 5);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 4);  // until the scene reloads
    step();
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 5);
    EXPECT_EQ(ObjectiveHandler::instance->currentLevel, 5);  // read at its creation
    EXPECT_EQ(count("5"), 1);
    EXPECT_TRUE(shown("/World/ObjectiveMarkers/Marker05"));
    EXPECT_TRUE(shown("/Canvas/MissionPanel/Box/Intros/Intro05"));
    EXPECT_FALSE(shown("/Canvas/MissionPanel/Box/Intros/Intro04"));
    EXPECT_FLOAT_EQ(mh().time, 300);
    EXPECT_EQ(text("/Canvas/HUD/StatusBar/TallyText"), "0/6");
    EXPECT_EQ(count("global value5"), 1);
    EXPECT_FALSE(GlobalScripts::GameStarted);
    run(2);
    EXPECT_FLOAT_EQ(mh().time, 300);
    closeBriefing();
    EXPECT_TRUE(GlobalScripts::GameStarted);
}

TEST_F(GamePlayWorld, NextWrapsAtTheEndOfEachSet) {
    struct Case {
        int from, to, targetThere;
    };
    const Case cases[] = {{1, 2, 3}, {9, 10, 10}, {10, 1, 2}, {11, 12, 6}, {19, 20, 8}, {20, 11, 3}};
    for (auto [from, to, targetThere] : cases) {
        SCOPED_TRACE(from);
        play(from);
        gm().next();
        EXPECT_EQ(stored(StoredKeys::CurrentLevel), to);
        step();
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, to);
        EXPECT_EQ(scene(), "GamePlay");
        EXPECT_EQ(MissionHandler::totalRobotKilled, targetThere);
    }
}

// Whatever order the scene lists its objects in, the controller's creation sets the level before the objective
// chain reads it, and the mission component's first frame comes before the controller's.
TEST_F(GamePlayWorld, TheStartOrderDoesNotDependOnTheScenesObjectOrder) {
    nlohmann::json scene = nlohmann::json::parse(
        testsupport::readFile(std::string(TWINFORM_SOURCE_CONTENT_DIR) + "/scenes/GamePlay.json"), nullptr, true,
        /*ignore_comments=*/true);
    auto& objects = scene["objects"];
    ASSERT_EQ(objects[0]["name"], "GameManager");
    std::rotate(objects.begin(), objects.begin() + 1, objects.end());  // the controller last
    ASSERT_EQ(objects.back()["name"], "GameManager");

    engine::ContentLoader content(TWINFORM_SOURCE_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(content.installBuildList(world, error)) << error;
    const std::string text = scene.dump();
    world.buildList().add("Reordered", [content, text](engine::Scene& s, std::string& e) {
        return content.loadSceneText(s, text, "Reordered.json", e);
    });
    GlobalScripts::CurrLevelIndex = 4;  // as next() leaves it
    engine::Prefs::setInt(StoredKeys::CurrentLevel, 5);
    ASSERT_TRUE(world.loadNow(world.buildList().indexOf("Reordered"))) << world.lastLoadError();
    step();
    EXPECT_EQ(ObjectiveHandler::instance->currentLevel, 5);
    EXPECT_TRUE(shown("/World/ObjectiveMarkers/Marker05"));
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_FLOAT_EQ(mh().time, 300);
    run(1);
    EXPECT_FLOAT_EQ(mh().time, 300);
}
