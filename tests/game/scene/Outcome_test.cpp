// Kills and time deciding a level, the result screens step by step, unlocking, and leaving a level.

#include <gtest/gtest.h>

#include "game/GamePlayWorld.h"
#include "game/scene/Fail_Home.h"
#include "game/scene/Fail_Restart.h"
#include "game/scene/Success_Home.h"
#include "game/scene/Success_Next.h"
#include "game/scene/Success_Restart.h"
#include "game/scene/pause_Home.h"
#include "game/scene/pause_restart.h"
#include "game/scene/pause_resume.h"

using gametest::GamePlayWorld;

namespace {
// Plays levels in the real scene, brings about a win or a loss through kills, the mission clock or
// direct requests, then steps time forward and reads the screens, stored locks and log lines. A
// win request brings the overlay after its delay, and that overlay stores the unlock; 2 s later
// the close button appears and time freezes, and tapping it leads to the success panel. These
// delays run on scaled time, so a pause or an earlier freeze holds them back. Locks and the story
// mode flag outlive a scene load, so tests that depend on them set them before play().
const char* kOverlay = "/Canvas/WinOverlay";
const char* kCross = "/Canvas/WinOverlay/CrossButton";
const char* kSuccess = "/Canvas/SuccessPanel";
const char* kFail = "/Canvas/FailPanel";
const char* kStory = "/Canvas/WinOverlay/StoryPanel";
}  // namespace

TEST_F(GamePlayWorld, TheClockShowsTheTimeLeftAndFailsOnceWhenItRunsOut) {
    play(1);
    closeBriefing();
    EXPECT_EQ(text("/Canvas/HUD/TimeBar/TimerText"), "2:00");  // the first frame of play
    // 120 s less 54.5 leaves about 65.5, and the fraction is dropped: 1:05. The half second keeps
    // the check clear of a change of digit.
    run(54.5);
    EXPECT_EQ(text("/Canvas/HUD/TimeBar/TimerText"), "1:05");
    // One frame later about 119.68 s are left, which drops to 119: 1 minute and 59 seconds.
    // Rounding the seconds by themselves would give 1:60.
    mh().time = 119.7f;
    step();
    EXPECT_EQ(text("/Canvas/HUD/TimeBar/TimerText"), "1:59");  // one whole-second count for both parts
    mh().time = 0.5f;
    run(0.5);
    EXPECT_TRUE(GlobalScripts::timeOver);
    const std::string last = text("/Canvas/HUD/TimeBar/TimerText");
    EXPECT_EQ(last, "0:00");
    // The fail screen is due 2 s after the clock runs out; 1.9 s and then 0.2 s more check both
    // sides of that moment.
    run(1.9);
    EXPECT_FALSE(shown(kFail));
    EXPECT_EQ(text("/Canvas/HUD/TimeBar/TimerText"), last);
    run(0.2);
    EXPECT_TRUE(shown(kFail));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    // Asked for once only: with time running again nothing brings the screen back.
    object(kFail)->setActive(false);
    // The fail screen froze time, which would also hold back a repeated request. Only with the
    // scale at 1 do the next five seconds prove that none is waiting.
    engine::Time::setTimeScale(1);
    run(5);
    EXPECT_FALSE(shown(kFail));
    EXPECT_FALSE(world.hasCalls(gm(), "failFuntion"));
}

TEST_F(GamePlayWorld, TheTargetWinsAndTheResultScreensFollowStepByStep) {
    engine::Prefs::setInt(StoredKeys::LevelLock, 1);
    engine::Prefs::setInt(StoredKeys::storymodeLock, 11);
    play(1);
    closeBriefing();
    killZombie();
    EXPECT_EQ(text("/Canvas/HUD/StatusBar/TallyText"), "1/2");
    EXPECT_EQ(count("success"), 0);
    killZombie();
    EXPECT_EQ(text("/Canvas/HUD/StatusBar/TallyText"), "2/2");
    EXPECT_EQ(count("success"), 1);
    // 2.9 s and then 0.2 s more fall on either side of the 3 s between the request and the
    // overlay.
    run(2.9);
    EXPECT_FALSE(shown(kOverlay));
    EXPECT_EQ(stored(StoredKeys::LevelLock), 1);  // stored when the overlay comes, not at the request
    run(0.2);
    EXPECT_TRUE(shown(kOverlay));
    EXPECT_EQ(stored(StoredKeys::LevelLock), 2);
    // Level 1 belongs to the first set, so its win moves LevelLock and leaves the story lock
    // alone.
    EXPECT_EQ(stored(StoredKeys::storymodeLock), 11);
    EXPECT_EQ(count("LevelLock 1"), 1);
    EXPECT_EQ(count("inner"), 1);
    EXPECT_FALSE(shown(kCross));
    // The overlay must leave time running, since the close button's own 2 s delay would never pass
    // in frozen time.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    run(1.8);
    EXPECT_FALSE(shown(kCross));
    run(0.3);
    EXPECT_TRUE(shown(kCross));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    tap(kCross);
    EXPECT_TRUE(shown(kSuccess));
    EXPECT_FALSE(shown(kOverlay));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(GamePlayWorld, KillsPastTheTargetKeepTheTallyAndAskAgain) {
    play(1);
    closeBriefing();
    killZombie();
    killZombie();
    run(1);
    killZombie();  // a third zombie within the 3 seconds
    // The count stops at the target of 2, yet a kill made with the target already met still sends
    // another success request.
    EXPECT_EQ(MissionHandler::robotCount, 2);
    EXPECT_EQ(text("/Canvas/HUD/StatusBar/TallyText"), "2/2");
    EXPECT_EQ(count("success"), 2);
    // A vehicle kill refreshes the tally without changing it, and asks for success again once the target is met.
    ++MissionHandler::carCount;
    mh().deathCounter();
    EXPECT_EQ(text("/Canvas/HUD/StatusBar/TallyText"), "2/2");
    EXPECT_EQ(count("success"), 3);
}

TEST_F(GamePlayWorld, AVehicleKillBeforeTheTargetOnlyRefreshesTheTally) {
    play(2);
    closeBriefing();
    killZombie();
    // The tally reads robotCount alone: one zombie and one vehicle show 1/3, not 2/3.
    ++MissionHandler::carCount;
    mh().deathCounter();
    EXPECT_EQ(text("/Canvas/HUD/StatusBar/TallyText"), "1/3");
    EXPECT_EQ(count("success"), 0);
}

TEST_F(GamePlayWorld, TwoWinRequestsASecondApartUnlockOnce) {
    engine::Prefs::setInt(StoredKeys::LevelLock, 4);
    play(4);
    closeBriefing();
    gm().success(3);
    run(1);
    // The requests are due at 3 s and 4 s. Both overlay calls happen, but only the first finds the
    // lock equal to the level just won.
    gm().success(3);
    run(2.05);  // 3 s after the first request
    EXPECT_TRUE(shown(kOverlay));
    EXPECT_EQ(stored(StoredKeys::LevelLock), 5);
    run(1);  // the second overlay call finds the lock raised
    EXPECT_EQ(count("LevelLock 4"), 1);
    // The lock is logged before it is compared, so the second call leaves a line with the raised
    // value 5 but no second "inner".
    EXPECT_EQ(count("LevelLock 5"), 1);
    EXPECT_EQ(count("inner"), 1);
    EXPECT_EQ(stored(StoredKeys::LevelLock), 5);
    EXPECT_FALSE(shown(kCross));
    run(1);  // 2 s after the first overlay call: the close button freezes time
    EXPECT_TRUE(shown(kCross));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    gm().fail(0.5f);  // held back by the frozen time
    run(5);
    EXPECT_FALSE(shown(kFail));
}

TEST_F(GamePlayWorld, TimeRunningOutBeforeTheWinOverlayAsksForTheFailScreenToo) {
    play(1);
    closeBriefing();
    // The clock ends after 1 s and the fail screen follows 2 s later, at about the same 3 s as the
    // overlay. With 0.5 here the fail screen would come first, and its freeze would keep the
    // overlay away.
    mh().time = 1;
    killZombie();
    killZombie();
    run(3.1);
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_TRUE(shown(kOverlay));
    EXPECT_TRUE(shown(kFail));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(GamePlayWorld, AFailRequestWhilePausedWaitsForResume) {
    play(6);
    closeBriefing();
    tap("/Canvas/HUD/PauseButton");
    // None of the 2 s delay is used up during the paused 5 s; the whole of it is still to run
    // after the resume.
    gm().fail(2);
    run(5);
    EXPECT_FALSE(shown(kFail));
    tap("/Canvas/PausePanel/Box/ResumeButton");
    run(1.9);
    EXPECT_FALSE(shown(kFail));
    run(0.2);
    EXPECT_TRUE(shown(kFail));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(GamePlayWorld, LeavingBetweenTheWinRequestAndTheOverlayStoresNothing) {
    engine::Prefs::setInt(StoredKeys::LevelLock, 1);
    play(1);
    closeBriefing();
    killZombie();
    killZombie();
    run(1);
    tap("/Canvas/HUD/PauseButton");
    tap("/Canvas/PausePanel/Box/HomeButton");
    step();
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    // Only 1 of the 3 s had passed on leaving. Five more at normal speed would bring the overlay's
    // store if the request had outlived its scene.
    run(5);
    EXPECT_EQ(stored(StoredKeys::LevelLock), 1);
    EXPECT_EQ(count("LevelLock 1"), 0);
}

// One win: the stored locks and story mode before it, the level won, then the locks, the panel and
// the number of log lines expected after it.
struct UnlockCase {
    const char* name;
    int levelLock, storyLock;
    bool storyMode;
    int level;
    int levelLockAfter, storyLockAfter;
    bool storyPanel;
    int inner, unlockedLines;
};

// Levels 1 to 10 go by LevelLock and 11 to 20 by storymodeLock. A win raises its set's lock by one
// only if the level equals that lock and is not the set's last: winning 9 at lock 9 gives 10,
// winning 3 at lock 8 changes nothing. The panel needs level 5 won with story mode still off,
// while the "unlocked" line is also logged for unlocks in the story set.
const UnlockCase kUnlocks[] = {
    {"fresh progress, level 1", 1, 11, false, 1, 2, 11, false, 1, 0},
    {"level 5 opens story mode", 5, 11, false, 5, 6, 11, true, 1, 1},
    {"level 6 after story mode opened", 6, 11, true, 6, 7, 11, false, 1, 0},
    {"story mode already open in this run", 5, 11, true, 5, 6, 11, false, 1, 0},
    {"a lower level unlocks nothing", 8, 11, false, 3, 8, 11, false, 0, 0},
    {"level 10 is the last of its set", 10, 11, true, 10, 10, 11, false, 0, 0},
    {"level 9 unlocks level 10", 9, 11, true, 9, 10, 11, false, 1, 0},
    {"level 11 unlocks level 12", 10, 11, true, 11, 10, 12, false, 1, 1},
    {"level 19 unlocks level 20", 10, 19, true, 19, 10, 20, false, 1, 1},
    {"level 20 is the last of its set", 10, 20, true, 20, 10, 20, false, 0, 0},
    {"a lower story level unlocks nothing", 10, 15, true, 12, 10, 15, false, 0, 0},
};

TEST_F(GamePlayWorld, WinsUnlockTheNextLevelOfTheirSet) {
    for (const UnlockCase& c : kUnlocks) {
        SCOPED_TRACE(c.name);
        engine::Prefs::setInt(StoredKeys::LevelLock, c.levelLock);
        engine::Prefs::setInt(StoredKeys::storymodeLock, c.storyLock);
        // The flag is static and the level 5 row turns it on, so each row sets its own starting
        // value before the scene loads.
        GlobalScripts::story_mode = c.storyMode;
        play(c.level);
        closeBriefing();
        // Drops the lines of earlier rows and of this level's setup, so the counts below belong to
        // this win alone.
        log.sink().clear();
        gm().success(3);
        run(3.05);
        EXPECT_TRUE(shown(kOverlay));
        // The logged value is the lock as it was before the win raised it.
        EXPECT_EQ(count("LevelLock " + std::to_string(c.levelLock)), 1);
        EXPECT_EQ(stored(StoredKeys::LevelLock), c.levelLockAfter);
        EXPECT_EQ(stored(StoredKeys::storymodeLock), c.storyLockAfter);
        EXPECT_EQ(shown(kStory), c.storyPanel);
        EXPECT_EQ(GlobalScripts::story_mode, c.storyMode || c.storyPanel);
        EXPECT_EQ(count("inner"), c.inner);
        EXPECT_EQ(count("5 story_mode unlocked"), c.unlockedLines);
    }
}

TEST_F(GamePlayWorld, TheStoryPanelShowsOnlyForTheWinThatOpensStoryMode) {
    auto win = [&] {
        closeBriefing();
        for (int i = 0; i < MissionHandler::totalRobotKilled; ++i) killZombie();
        // 3 s to the overlay and 2 s more to the close button, with a little to spare.
        run(5.1);
        EXPECT_TRUE(shown(kCross));
    };
    engine::Prefs::setInt(StoredKeys::LevelLock, 5);
    play(5);
    win();
    EXPECT_TRUE(shown(kStory));
    EXPECT_TRUE(GlobalScripts::story_mode);
    tap(kCross);
    tap("/Canvas/SuccessPanel/Box/NextButton");
    step();
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 6);
    win();
    EXPECT_FALSE(shown(kStory));
    EXPECT_EQ(stored(StoredKeys::LevelLock), 7);
    // The log is not cleared between the wins, so a count of one shows that the level 6 win added
    // no such line.
    EXPECT_EQ(count("5 story_mode unlocked"), 1);
}

TEST_F(GamePlayWorld, TheResultAndPauseButtonsDoWhatTheirScreensSay) {
    struct Press {
        const char* screen;
        const char* button;
        const char* scene;
        int levelAfter;
    };
    const Press presses[] = {
        {kSuccess, "/Canvas/SuccessPanel/Box/NextButton", "GamePlay", 4},
        {kSuccess, "/Canvas/SuccessPanel/Box/RestartButton", "GamePlay", 3},
        {kSuccess, "/Canvas/SuccessPanel/Box/HomeButton", "MainMenu", 3},
        {kFail, "/Canvas/FailPanel/Box/RestartButton", "GamePlay", 3},
        {kFail, "/Canvas/FailPanel/Box/HomeButton", "MainMenu", 3},
        {"/Canvas/PausePanel", "/Canvas/PausePanel/Box/RestartButton", "GamePlay", 3},
        {"/Canvas/PausePanel", "/Canvas/PausePanel/Box/HomeButton", "MainMenu", 3},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        play(3);
        closeBriefing();
        // Showing the screen by hand and freezing time stands in for playing to a result, so every
        // button starts from the same state.
        object(p.screen)->setActive(true);
        engine::Time::setTimeScale(0);
        tap(p.button);
        step();
        EXPECT_EQ(scene(), p.scene);
        // Without the reset the newly loaded scene would start frozen.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
        EXPECT_EQ(stored(StoredKeys::CurrentLevel), p.levelAfter);
        // CurrLevelIndex takes the stored level when the play scene loads, so it is compared only
        // for buttons that lead there.
        if (std::string(p.scene) == "GamePlay") {
            EXPECT_EQ(GlobalScripts::CurrLevelIndex, p.levelAfter);
            EXPECT_TRUE(shown("/Canvas/MissionPanel"));
        }
    }
}

TEST_F(GamePlayWorld, EachResultButtonCarriesItsHookAsOneMoreListener) {
    play(1);
    const std::pair<const char*, engine::ui::Button*> hooks[] = {
        {"/Canvas/FailPanel/Box/HomeButton", object("/Canvas/FailPanel/Box/HomeButton")->getComponent<Fail_Home>()->button()},
        {"/Canvas/FailPanel/Box/RestartButton",
         object("/Canvas/FailPanel/Box/RestartButton")->getComponent<Fail_Restart>()->button()},
        {"/Canvas/SuccessPanel/Box/HomeButton",
         object("/Canvas/SuccessPanel/Box/HomeButton")->getComponent<Success_Home>()->button()},
        {"/Canvas/SuccessPanel/Box/NextButton",
         object("/Canvas/SuccessPanel/Box/NextButton")->getComponent<Success_Next>()->button()},
        {"/Canvas/SuccessPanel/Box/RestartButton",
         object("/Canvas/SuccessPanel/Box/RestartButton")->getComponent<Success_Restart>()->button()},
        {"/Canvas/PausePanel/Box/HomeButton", object("/Canvas/PausePanel/Box/HomeButton")->getComponent<pause_Home>()->button()},
        {"/Canvas/PausePanel/Box/RestartButton",
         object("/Canvas/PausePanel/Box/RestartButton")->getComponent<pause_restart>()->button()},
        {"/Canvas/PausePanel/Box/ResumeButton",
         object("/Canvas/PausePanel/Box/ResumeButton")->getComponent<pause_resume>()->button()},
    };
    // The screens are hidden as placed: a hook takes its button when it first runs, once its screen is shown.
    for (auto& [path, button] : hooks) EXPECT_EQ(button, nullptr) << path;
    for (const char* screen : {kFail, kSuccess, "/Canvas/PausePanel"}) object(screen)->setActive(true);
    // A frame must pass after the screens are shown, so that the hooks run for the first time and
    // take their buttons.
    step();
    for (auto& [path, unused] : hooks) {
        auto* button = object(path)->getComponent<engine::ui::Button>();
        // Its hook's listener, and the canvas's press sound.
        EXPECT_EQ(button->onClick.listenerCount(), 2u) << path;
        // Bindings are counted apart from listeners: the hook joins the listeners and leaves the
        // button's single binding in place.
        EXPECT_EQ(button->onClick.bindings.size(), 1u) << path;
    }
    // The array still holds the null pointers copied before the screens were shown, so the hook is
    // asked again.
    EXPECT_EQ(object("/Canvas/FailPanel/Box/HomeButton")->getComponent<Fail_Home>()->button(),
              object("/Canvas/FailPanel/Box/HomeButton")->getComponent<engine::ui::Button>());
}
