// The level selection screen on the real scene: repairs at start, the markers of each level button, the story
// unlock, picking a level, the loading bar and leaving during a load.

#include <gtest/gtest.h>

#include "menus/MenuFormat.h"
#include "menus/MenuWorld.h"

using menutest::MenuWorld;

namespace {

// What one level button shows, read at a single moment so that all its markers are judged
// together.
struct Marks {
    bool unlocked, lockShown, newestShown, spins, pulses, passedShown;
};

}  // namespace

class LevelSelectionScreen : public MenuWorld {
protected:
    Marks marks(int n) const {
        const std::string p = levelPath(n);
        // The values fill the struct by position, so their order must stay that of the fields in
        // Marks; four neighbours are plain bools, and a swap would still compile.
        return {interactable(p), shown(p + "/Lock"), shown(p + "/Newest"), spinning(n), pulsing(n), shown(p + "/Passed")};
    }
    // Checks buttons first to last against one rule, with newest as the highest open level. For
    // (1, 4, 10), levels 1 to 3 are open and passed, 4 is open, spins and pulses, and 5 to 10 show
    // their lock.
    void expectUnlockedUpTo(int first, int newest, int last) {
        for (int n = first; n <= last; ++n) {
            SCOPED_TRACE("level " + std::to_string(n));
            Marks m = marks(n);
            EXPECT_EQ(m.unlocked, n <= newest);
            EXPECT_EQ(m.lockShown, n > newest);
            EXPECT_EQ(m.passedShown, n < newest);
            EXPECT_EQ(m.newestShown, n >= newest);  // locked buttons keep the marker as placed
            EXPECT_EQ(m.spins, n == newest);
            EXPECT_EQ(m.pulses, n == newest);
        }
    }
    // The button, its lock and the static story_mode have to agree, since the flag outlives the
    // scene while the other two belong to it.
    void storyButtonOpen(bool open) {
        EXPECT_EQ(interactable("/Canvas/ModeSelection/StoryModeButton"), open);
        EXPECT_EQ(shown("/Canvas/ModeSelection/StoryModeButton/Lock"), !open);
        EXPECT_EQ(GlobalScripts::story_mode, open);
    }
};

// Nothing is stored beforehand, so the three values read back were written by the load itself.
// Story levels are numbered from 11, which makes 11 the story's counterpart of a LevelLock of 1.
TEST_F(LevelSelectionScreen, AFreshInstallOpensLevelOneAndLevelElevenOnly) {
    load("LevelSelection");
    EXPECT_EQ(stored(StoredKeys::LevelLock), 1);
    EXPECT_EQ(stored(StoredKeys::storymodeLock), 11);
    EXPECT_EQ(stored(StoredKeys::CurrentLevel), 1);
    expectUnlockedUpTo(1, 1, 10);
    expectUnlockedUpTo(11, 11, 20);
    storyButtonOpen(false);
    EXPECT_TRUE(active("/Canvas/ModeSelection"));
    EXPECT_FALSE(shown("/Canvas/Particles"));
    EXPECT_FALSE(active("/Canvas/LoadingPanel"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(LevelSelectionScreen, StoryModeOpensAtSixNotFive) {
    struct Case { int lock; bool open; };
    for (Case c : {Case{5, false}, Case{6, true}, Case{10, true}}) {
        SCOPED_TRACE("LevelLock " + std::to_string(c.lock));
        // The static survives a load, so it is cleared to make sure a true afterwards comes from
        // this case and not from the one before.
        GlobalScripts::story_mode = false;
        engine::Prefs::setInt(StoredKeys::LevelLock, c.lock);
        load("LevelSelection");
        storyButtonOpen(c.open);
        expectUnlockedUpTo(1, c.lock, 10);
    }
}

TEST_F(LevelSelectionScreen, LevelLockFourMarksThreePassedAndTheFourthNewest) {
    engine::Prefs::setInt(StoredKeys::LevelLock, 4);
    load("LevelSelection");
    expectUnlockedUpTo(1, 4, 10);
    EXPECT_EQ(stored(StoredKeys::LevelLock), 4);
}

// The set runs from 11 to 20: 0 and 3 are raised to 11, 25 is lowered to 20, and values inside
// stay. The repair is written back to the store as well as used by the screen, so both are
// checked.
TEST_F(LevelSelectionScreen, TheStoryUnlockIsClampedIntoItsSet) {
    struct Case { int stored, repaired; };
    for (Case c : {Case{3, 11}, Case{0, 11}, Case{11, 11}, Case{14, 14}, Case{20, 20}, Case{25, 20}}) {
        SCOPED_TRACE("storymodeLock " + std::to_string(c.stored));
        engine::Prefs::setInt(StoredKeys::storymodeLock, c.stored);
        load("LevelSelection");
        EXPECT_EQ(stored(StoredKeys::storymodeLock), c.repaired);
        EXPECT_EQ(selection().unlockedStoryLevels(), c.repaired);
        expectUnlockedUpTo(11, c.repaired, 20);
    }
}

// Neither value is what a fresh install would write, so a start that overwrote existing keys would
// show here.
TEST_F(LevelSelectionScreen, AStoredLevelLockIsNeverClampedAndAStoredLevelIsKept) {
    engine::Prefs::setInt(StoredKeys::LevelLock, 7);
    engine::Prefs::setInt(StoredKeys::CurrentLevel, 13);
    load("LevelSelection");
    EXPECT_EQ(stored(StoredKeys::LevelLock), 7);
    EXPECT_EQ(stored(StoredKeys::CurrentLevel), 13);
}

TEST_F(LevelSelectionScreen, TheModeButtonsOpenTheirPanels) {
    // Six is the lowest LevelLock that opens the story button; with less the tap below would be
    // ignored.
    engine::Prefs::setInt(StoredKeys::LevelLock, 6);
    load("LevelSelection");
    tap("/Canvas/ModeSelection/StoryModeButton");
    EXPECT_TRUE(active("/Canvas/StoryPanel"));
    EXPECT_TRUE(active("/Canvas/Particles"));
    EXPECT_FALSE(active("/Canvas/ModeSelection"));
    EXPECT_FALSE(active("/Canvas/LevelPanel"));

    // Loading again brings the mode selection back, so the second button is tried from the same
    // starting point.
    load("LevelSelection");
    tap("/Canvas/ModeSelection/LevelModeButton");
    EXPECT_TRUE(active("/Canvas/LevelPanel"));
    EXPECT_FALSE(active("/Canvas/StoryPanel"));
}

TEST_F(LevelSelectionScreen, ALockedStoryButtonIgnoresTaps) {
    load("LevelSelection");
    tap("/Canvas/ModeSelection/StoryModeButton");
    EXPECT_TRUE(active("/Canvas/ModeSelection"));
    EXPECT_FALSE(active("/Canvas/StoryPanel"));
}

TEST_F(LevelSelectionScreen, ASecondPickAfterAcceptanceChangesOnlyTheCurrentLevelIndex) {
    // Level 3 must be unlocked, as a tap on a locked button does not reach the pick.
    engine::Prefs::setInt(StoredKeys::LevelLock, 4);
    load("LevelSelection");
    tap("/Canvas/ModeSelection/LevelModeButton");
    tap(levelPath(3));
    EXPECT_TRUE(selection().isPressed());
    EXPECT_EQ(stored(StoredKeys::CurrentLevel), 3);
    EXPECT_TRUE(active("/Canvas/LoadingPanel"));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 3);

    // Called directly, because the loading has already begun. The index is written before the pick
    // is judged, so it changes to 2 while the stored level stays at 3.
    selection().Levels(2);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 2);
    EXPECT_EQ(stored(StoredKeys::CurrentLevel), 3);
    EXPECT_EQ(count("Pro :0"), 0);  // the routine waits a frame before it starts the load
    step();
    EXPECT_EQ(count("Pro :0"), 1);
    // A little more than the ten seconds the bar needs.
    run(10.5);
    EXPECT_EQ(scene(), "GamePlay");
    // The game scene plays the stored level, not the index the second tap left behind.
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 3);
}

TEST_F(LevelSelectionScreen, APickAboveTheUnlocksIsRefusedAndLeavesOnlyTheIndex) {
    engine::Prefs::setInt(StoredKeys::CurrentLevel, 2);
    load("LevelSelection");
    // The load has set the story unlock to 11, so 12 is refused, yet the index already holds it.
    selection().Levels(12);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 12);
    EXPECT_FALSE(selection().isPressed());
    EXPECT_EQ(stored(StoredKeys::CurrentLevel), 2);
    EXPECT_FALSE(active("/Canvas/LoadingPanel"));
    // A level-mode number always passes the story test; only its button's state keeps a locked level closed.
    tap("/Canvas/ModeSelection/LevelModeButton");
    tap(levelPath(5));
    EXPECT_FALSE(selection().isPressed());
    // The direct call goes round the button that stopped the tap, and level 5 is accepted although
    // LevelLock is 1.
    selection().Levels(5);
    EXPECT_TRUE(selection().isPressed());
    EXPECT_EQ(stored(StoredKeys::CurrentLevel), 5);
}

TEST_F(LevelSelectionScreen, TheBarFillsInTenSecondsAndTheSceneSwitchesWhenItIsExactlyFull) {
    load("LevelSelection");
    tap("/Canvas/ModeSelection/LevelModeButton");
    tap(levelPath(1));
    engine::ui::Slider& bar = slider("/Canvas/LoadingPanel/Bar");
    EXPECT_EQ(bar.value(), 0);
    // The routine waits one frame, then starts the load and fills the bar from the next frame on.
    step(2);
    const float after = bar.value();
    run(1.0);
    // Ten seconds for a full bar means a tenth of it per second.
    EXPECT_NEAR(bar.value() - after, 0.1f, 1e-4);
    EXPECT_EQ(text("/Canvas/LoadingPanel/Percent"),
              "<size=35>" + menuformat::wholeAwayFromZero(bar.value() * 100) + "%</size>");
    EXPECT_FALSE(active("/Canvas/Particles"));
    bool switched = false;
    // About nine seconds of filling remain, some 540 frames at 60 a second; the limit of 700 ends
    // the loop if the switch never comes.
    for (int frame = 0; frame < 700 && !switched; ++frame) {
        // Both readings are taken before the step, and only while the level selection is current,
        // since the bar belongs to that scene. The allowance further down is one frame's filling,
        // about 0.0017.
        const bool wasFull = scene() == "LevelSelection" && bar.value() == 1.0f;
        const float before = scene() == "LevelSelection" ? bar.value() : -1;
        step();
        if (scene() == "GamePlay") {
            switched = true;
            // The frame before the switch showed a full bar; no frame switched with a bar short of full.
            EXPECT_TRUE(wasFull || before >= 1.0f - 0.1f * static_cast<float>(gametest::kFrame)) << before;
        } else {
            EXPECT_TRUE(bar.value() < 1.0f || text("/Canvas/LoadingPanel/Percent") == "<size=35>100%</size>");
        }
    }
    EXPECT_TRUE(switched);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
    // The loop limits how late the switch may come; this limits how early.
    EXPECT_GE(engine::Time::time(), 10.0f);
}

TEST_F(LevelSelectionScreen, BackLeavesAtOnceAlsoDuringALoad) {
    load("LevelSelection");
    tap("/Canvas/BackButton");
    step();
    EXPECT_EQ(scene(), "MainMenu");

    load("LevelSelection");
    tap("/Canvas/ModeSelection/LevelModeButton");
    tap(levelPath(1));
    // Far enough for the load to be under way, with the bar near three tenths.
    run(3);
    tap("/Canvas/BackButton");
    step();
    EXPECT_EQ(scene(), "MainMenu");
    // Longer than the whole load would have taken, so a routine that outlived its scene would have
    // switched to GamePlay by now.
    run(12);
    EXPECT_EQ(scene(), "MainMenu");
}

// 0.5 and 12.5 are exact halves that rounding to even would turn into 0 and 12.
TEST(MenuFormat, WholeNumbersRoundAHalfAwayFromZero) {
    struct Case { float v; const char* shown; };
    for (Case c : {Case{0, "0"}, Case{0.4f, "0"}, Case{0.5f, "1"}, Case{12.5f, "13"}, Case{99.5f, "100"},
                   Case{99.49f, "99"}, Case{100, "100"}}) {
        EXPECT_EQ(menuformat::wholeAwayFromZero(c.v), c.shown) << c.v;
    }
}

// Only exact halves go to the even neighbour: 42.5 gives 42, while 42.51 is nearer to 43 and gives
// that.
TEST(MenuFormat, NearestEvenRoundsAHalfToTheEvenNeighbour) {
    struct Case { float v; long long n; };
    for (Case c : {Case{0, 0}, Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{42.5f, 42}, Case{43.5f, 44},
                   Case{42.51f, 43}, Case{99.5f, 100}, Case{100, 100}}) {
        EXPECT_EQ(menuformat::nearestEven(c.v), c.n) << c.v;
    }
}

TEST_F(LevelSelectionScreen, TheBarLabelRoundsAHalfAwayFromZero) {
    load("LevelSelection");
    selection().Levels(1);
    // Gets past the frame the routine waits, so that it is already updating the label when time is
    // stopped.
    step(2);
    // With time stopped the bar does not fill by itself, and the label shows exactly the value set
    // below.
    engine::Time::setTimeScale(0);
    struct Case { float value; const char* shown; };
    // 0.125 and 0.625 become 12.5 and 62.5, where rounding to even would show 12 and 62. 0.005f is
    // slightly under 0.005, but multiplied by 100 in float arithmetic it comes out as 0.5, and so
    // shows 1.
    for (Case c : {Case{0.125f, "<size=35>13%</size>"}, Case{0.375f, "<size=35>38%</size>"},
                   Case{0.625f, "<size=35>63%</size>"}, Case{0.005f, "<size=35>1%</size>"}}) {
        slider("/Canvas/LoadingPanel/Bar").setValue(c.value);
        step();
        EXPECT_EQ(text("/Canvas/LoadingPanel/Percent"), c.shown) << c.value;
    }
    // None of the values set was a full bar, so the switch to the game stays out.
    EXPECT_EQ(scene(), "LevelSelection");
}

TEST_F(LevelSelectionScreen, EscapeGoesBackToTheMainMenu) {
    load("LevelSelection");
    engine::Input::pushKeyDown(engine::KeyCode::Escape);
    step(2);
    EXPECT_EQ(scene(), "MainMenu");
}
