// The frame-time display: its smoothing, its label and rectangle, and its switch in the settings panel, which
// every scene follows.

#include <gtest/gtest.h>

#include "menus/MenuWorld.h"
#include "menus/SettingsKeys.h"
#include "menus/fpsDisplay.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/GUI.h"

using engine::ui::GUI;

class FrameTimeDisplay : public menutest::MenuWorld {
protected:
    // The screen size is static state, so a size set by one test would otherwise carry over into
    // the next.
    void TearDown() override {
        engine::Screen::reset();
        MenuWorld::TearDown();
    }
    fpsDisplay& display() const { return *world.findObjectOfType<fpsDisplay>(); }
    void showIt() { engine::Prefs::setInt(SettingsKeys::ShowFrameTime, 1); }
    // Points into the list of labels, so fetch it again after a step instead of keeping it; null
    // means nothing was drawn.
    const GUI::Label* drawn() const { return GUI::labels().empty() ? nullptr : &GUI::labels().back(); }
};

TEST_F(FrameTimeDisplay, OnAScreen1080PixelsHighTheLabelIs21PixelsHighWithFontSize108) {
    showIt();
    engine::Screen::setSize(1920, 1080);
    load("MainMenu");
    ASSERT_EQ(GUI::labels().size(), 1u);
    const GUI::Label& l = *drawn();
    // The height is two hundredths of the screen's, cut to a whole number: 21.6 gives 21, and 14.4
    // gives 14 at 720. The font size is a tenth of the screen height.
    EXPECT_EQ(l.position, engine::Rect(0, 0, 1920, 21));
    EXPECT_EQ(l.style.fontSize, 108);
    EXPECT_EQ(l.style.alignment, engine::ui::TextAnchor::UpperLeft);
    EXPECT_EQ(l.style.textColor, engine::Color(1, 1, 1, 1));

    engine::Screen::setSize(1280, 720);
    step();
    EXPECT_EQ(drawn()->position, engine::Rect(0, 0, 1280, 14));
    EXPECT_EQ(drawn()->style.fontSize, 72);
}

TEST_F(FrameTimeDisplay, TheAverageStartsAtZeroAndSettlesOnTheFrameTime) {
    showIt();
    load("LevelSelection");
    // One frame at 1/60 s: a tenth of the way from 0.
    EXPECT_NEAR(display().smoothedDeltaTime(), 0.1f / 60, 1e-7);
    // 0.1 / 60 s is 1.67 ms, and its reciprocal is 600 frames a second.
    EXPECT_EQ(drawn()->text, "1.7 ms (600 fps)");
    // 300 frames, each closing a tenth of the remaining gap, leave practically nothing of the
    // start at zero.
    run(10, 1.0 / 30);
    EXPECT_NEAR(display().smoothedDeltaTime(), 1.0f / 30, 1e-5);
    EXPECT_EQ(drawn()->text, "33.3 ms (30 fps)");
}

TEST_F(FrameTimeDisplay, WhileTimeStandsStillTheAverageDecaysAndTheRateGrowsWithoutBound) {
    showIt();
    // Stopped before the load, so the first frame adds nothing to an average of zero and the rate
    // is one divided by zero.
    engine::Time::setTimeScale(0);
    load("MainMenu");
    EXPECT_EQ(drawn()->text, "0.0 ms (Infinity fps)");
    engine::Time::setTimeScale(1);
    run(2);
    engine::Time::setTimeScale(0);
    step(20);
    const float before = display().smoothedDeltaTime();
    step(20);
    // Each frame of zero length keeps nine tenths of the average, and 0.9 to the 20th is about
    // 0.12, well under the 0.2 allowed.
    EXPECT_LT(display().smoothedDeltaTime(), before * 0.2f);
    EXPECT_GT(1 / display().smoothedDeltaTime(), 1000.0f);
}

TEST_F(FrameTimeDisplay, EveryMenuAndTheGameSceneFollowTheStoredSwitch) {
    for (const char* name : {"Loading", "MainMenu", "LevelSelection", "GamePlay"}) {
        SCOPED_TRACE(name);
        engine::Prefs::setInt(SettingsKeys::ShowFrameTime, 0);
        load(name);
        EXPECT_FALSE(display().enabled());
        EXPECT_TRUE(GUI::labels().empty());
        engine::Prefs::setInt(SettingsKeys::ShowFrameTime, 1);
        // The stored switch is picked up during this frame; the label is only looked for after the
        // next one.
        step();
        EXPECT_TRUE(display().enabled());
        step();
        ASSERT_EQ(GUI::labels().size(), 1u);
    }
}

TEST_F(FrameTimeDisplay, TheSettingsPanelSwitchesItOnAndOff) {
    load("MainMenu");
    tap("/Canvas/MainMenu/SettingsButton");
    const std::string choice = "/Canvas/SettingsPanel/Box/FrameTime/Choice";
    EXPECT_EQ(text(choice + "/Label"), "Hidden");
    tap(choice);
    EXPECT_EQ(stored(SettingsKeys::ShowFrameTime), 1);
    EXPECT_EQ(text(choice + "/Label"), "Shown");
    step();
    EXPECT_EQ(GUI::labels().size(), 1u);
    tap(choice);
    step();
    EXPECT_EQ(stored(SettingsKeys::ShowFrameTime), 0);
    EXPECT_TRUE(GUI::labels().empty());
}

// 0.25 is an exact half in binary and tells the rule apart: rounding to even would give 0.2. 1e30
// is written out in full, as the double nearest to it, with no exponent.
TEST(FrameTimeLabel, OneDecimalAndWholeFramesRoundAHalfAwayFromZero) {
    struct Case { double v; int decimals; const char* shown; };
    for (Case c : {Case{16.66, 1, "16.7"}, Case{0.25, 1, "0.3"}, Case{33.35, 1, "33.4"}, Case{59.5, 0, "60"},
                   Case{1e30, 0, "1000000000000000019884624838656"}, Case{0, 1, "0.0"}}) {
        EXPECT_EQ(menuformat::fixedAwayFromZero(c.v, c.decimals), c.shown) << c.v;
    }
}
