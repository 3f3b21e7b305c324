// The start-up screen on the real scene: the timed bar that goes on to position 5, its label, and the privacy
// notice on the first and on later starts.

#include <gtest/gtest.h>

#include "menus/MenuWorld.h"

class LoadingScreen : public menutest::MenuWorld {
protected:
    engine::ui::Slider& bar() const { return slider("/Canvas/Bar"); }
    static constexpr const char* kNotice = "/Canvas/Privacy";
    static constexpr const char* kExit = "/Canvas/Privacy/Box/ExitButton";
};

TEST_F(LoadingScreen, TheBarGoesOnToPositionFiveOnTheFirstFullFrame) {
    load("Loading");
    EXPECT_EQ(world.buildList().indexOf("MainMenu"), 5);
    EXPECT_EQ(text("/Canvas/Percent"), "0%");
    run(1.0);
    EXPECT_NEAR(bar().value(), 0.1f + 0.1f * static_cast<float>(gametest::kFrame), 1e-4);
    int frames = 1;
    while (bar().value() < 1.0f && frames < 700) {
        const std::string label = text("/Canvas/Percent");
        EXPECT_EQ(label, std::to_string(menuformat::nearestEven(bar().value() * 100)) + "%");
        step();
        ++frames;
        EXPECT_EQ(scene(), "Loading");
    }
    // This frame found the bar full and asked for the next scene, which replaces it at the next frame.
    EXPECT_EQ(bar().value(), 1.0f);
    EXPECT_EQ(text("/Canvas/Percent"), "100%");
    EXPECT_FALSE(world.findObjectOfType<sliderloading>()->isFilling());
    step();
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_NEAR(engine::Time::time(), 10.0 + gametest::kFrame, 2 * gametest::kFrame);
}

TEST_F(LoadingScreen, TheLabelRoundsAHalfToTheEvenNeighbour) {
    load("Loading");
    engine::Time::setTimeScale(0);
    struct Case { float value; const char* shown; };
    for (Case c : {Case{0.125f, "12%"}, Case{0.375f, "38%"}, Case{0.625f, "62%"}, Case{0.5f, "50%"}}) {
        bar().setValue(c.value);
        step();
        EXPECT_EQ(text("/Canvas/Percent"), c.shown) << c.value;
    }
}

TEST_F(LoadingScreen, NothingMovesWhileTimeStandsStill) {
    load("Loading");
    engine::Time::setTimeScale(0);
    const float held = bar().value();  // the first frame filled its share
    run(20);
    EXPECT_EQ(bar().value(), held);
    EXPECT_FALSE(shown(kExit));
    EXPECT_EQ(scene(), "Loading");
    engine::Time::setTimeScale(1);
    run(6.1);
    EXPECT_TRUE(shown(kExit));
}

TEST_F(LoadingScreen, OnTheFirstStartTheNoticeWaitsForAcceptance) {
    load("Loading");
    EXPECT_TRUE(active(kNotice));
    EXPECT_FALSE(shown(kExit));
    run(5.9);
    EXPECT_FALSE(shown(kExit));
    run(0.2);
    EXPECT_TRUE(active(kExit));
    tap("/Canvas/Privacy/Box/AcceptButton");
    EXPECT_EQ(stored(StoredKeys::PrivacyPolicy), 1);
    EXPECT_FALSE(shown(kNotice));
}

TEST_F(LoadingScreen, NotNowClosesTheNoticeWithoutStoringAnything) {
    load("Loading");
    run(6.1);
    tap(kExit);
    EXPECT_FALSE(shown(kNotice));
    EXPECT_FALSE(engine::Prefs::hasKey(StoredKeys::PrivacyPolicy));
}

TEST_F(LoadingScreen, OnLaterStartsTheNoticeIsGoneFromTheFirstFrame) {
    engine::Prefs::setInt(StoredKeys::PrivacyPolicy, 1);
    load("Loading");
    EXPECT_FALSE(shown(kNotice));
    // The notice was up as placed when the screen first ran, so the button is still revealed, out of sight.
    run(6.1);
    EXPECT_TRUE(shown(kExit));
    EXPECT_FALSE(active(kExit));
}

TEST_F(LoadingScreen, AnotherStoredValueKeepsTheNoticeAndAcceptanceDoesNothing) {
    engine::Prefs::setInt(StoredKeys::PrivacyPolicy, 2);
    load("Loading");
    run(1);
    EXPECT_TRUE(shown(kNotice));
    tap("/Canvas/Privacy/Box/AcceptButton");
    EXPECT_TRUE(shown(kNotice));
    EXPECT_EQ(stored(StoredKeys::PrivacyPolicy), 2);
}

TEST_F(LoadingScreen, BecomingActiveAgainGoesOnFromTheBarsValue) {
    load("Loading");
    run(3);
    engine::GameObject* canvas = object("/Canvas");
    canvas->setActive(false);
    const float held = bar().value();
    run(2);
    canvas->setActive(true);
    EXPECT_TRUE(world.findObjectOfType<sliderloading>()->isFilling());
    step();
    EXPECT_NEAR(bar().value(), held + 0.1f * static_cast<float>(gametest::kFrame), 1e-5);
}
