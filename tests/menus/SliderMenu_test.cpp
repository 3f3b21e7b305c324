// The carousel on its test strip of five slides: bands, buttons, snapping, the desktop setting and the centred
// slide's scale.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GamePlayWorld.h"
#include "menus/SliderMenu.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/input/Input.h"

namespace {

class Carousel : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
        engine::Time::setTimeScale(1);
        std::string error;
        ASSERT_TRUE(engine::installBuildList(world, std::string(TWINFORM_FIXTURES_DIR) + "/menus", error)) << error;
        ASSERT_TRUE(world.loadNow(0)) << world.lastLoadError();
        step();
    }
    void TearDown() override {
        systems.reset();
        engine::Prefs::useStore(nullptr);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.tick(1.0 / 60);
    }
    SliderMenu& menu() const { return *world.findObjectOfType<SliderMenu>(); }
    engine::ui::Scrollbar& bar() const { return *menu().HorizontalScrollBar; }
    float position() const { return bar().value(); }
    engine::GameObject* slide(int j) const { return menu().LevelThumbnails[static_cast<std::size_t>(j)].get(); }
    // A finger on the strip, moved by dx pixels (a drag), and optionally lifted.
    void drag(float dx) {
        const engine::Vec2 at{640, 400};
        engine::Input::pushPointerDown(0, at);
        step();
        for (int i = 1; i <= 4; ++i) {
            engine::Input::pushPointerMove(0, {at.x + dx * static_cast<float>(i) / 4, at.y});
            step();
        }
    }
    void lift() {
        engine::Input::pushPointerUp(0, engine::Input::pointerPosition());
        step();
    }

    engine::World world;
    std::unique_ptr<engine::StandardSystems> systems = engine::installStandardSystems(world);
    engine::ScopedLogCapture log;
};

}  // namespace

TEST_F(Carousel, FiveSlidesAreAQuarterApartAndAHalfWayPositionBelongsToTheLeftSlide) {
    EXPECT_FLOAT_EQ(menu().scrollSteps(), 0.25f);
    struct Case { float p; int slide; };
    for (Case c : {Case{0, 0}, Case{0.125f, 0}, Case{0.1251f, 1}, Case{0.375f, 1}, Case{0.3751f, 2}, Case{0.5f, 2},
                   Case{0.625f, 2}, Case{0.6251f, 3}, Case{0.875f, 3}, Case{0.8751f, 4}, Case{1, 4},
                   Case{-0.2f, -1}, Case{1.2f, -1}}) {
        EXPECT_EQ(menu().slideAt(c.p), c.slide) << c.p;
    }
}

TEST_F(Carousel, StartLaysOutTheSlidesAndTheStrip) {
    for (int j = 0; j < 5; ++j) {
        auto* rect = slide(j)->getComponent<engine::RectTransform>();
        EXPECT_EQ(rect->rect().size(), engine::Vec2(200, 260)) << j;
    }
    // Five slides and two slots more, each a slide with its two margins.
    EXPECT_EQ(menu().ScrollContent->rect().size(), engine::Vec2(240 * 7, 260));
    EXPECT_TRUE(bar().gameObject()->activeSelf());
    menu().Enable_Show_ScrollBar = false;
    step();
    EXPECT_FALSE(bar().gameObject()->activeSelf());
}

TEST_F(Carousel, TheCentredSlideGrowsToOnePointThreeWhateverTheSceneSays) {
    step(120);
    EXPECT_FLOAT_EQ(menu().Element_Scale, 1.3f);
    const engine::Vec3 s0 = slide(0)->transform().localScale();
    EXPECT_NEAR(s0.x, 1.3f, 1e-4);
    EXPECT_NEAR(s0.y, 1.3f, 1e-4);
    EXPECT_EQ(s0.z, 0);
    for (int j = 1; j < 5; ++j) EXPECT_NEAR(slide(j)->transform().localScale().x, 1.0f, 1e-4) << j;
    // Drawn above the others.
    EXPECT_EQ(slide(0)->parent()->children().back(), slide(0));
}

TEST_F(Carousel, TheButtonsStopAtTheEndsAndAlwaysPlayTheSound) {
    const std::size_t sounds = engine::Audio::oneShotCount();
    menu().PreviousButton();
    EXPECT_EQ(menu().target(), 0);
    for (int i = 0; i < 6; ++i) menu().NextButton();
    EXPECT_EQ(menu().target(), 1);
    EXPECT_EQ(engine::Audio::oneShotCount(), sounds + 7);
    EXPECT_EQ(engine::Audio::lastOneShot(), "click");
    EXPECT_TRUE(menu().buttonClicked());
}

TEST_F(Carousel, ANextTapFromTheMiddleSlidePassesTheBandEdgeOnTheFifteenthFrameAndSettles) {
    bar().setValue(0.5f);
    menu().ContentDrag();  // k follows the position, as after a drag
    step(60);
    ASSERT_NEAR(position(), 0.5f, 1e-4);
    // The tap's click comes in the input step, before this frame's update: the tap's frame is the first to ease.
    engine::InputSystem::tap(*world.activeScene()->findPath("/Canvas/Next"));
    for (int frame = 1; frame <= 14; ++frame) {
        step();
        EXPECT_LE(position(), 0.625f) << frame;
    }
    step();
    EXPECT_GT(position(), 0.625f);
    step(300);
    EXPECT_NEAR(position(), 0.75f, 1e-4);
    EXPECT_EQ(menu().slideAt(position()), 3);
}

TEST_F(Carousel, AReleasedDragSnapsToTheNearestSlideExceptOnDesktop) {
    struct Case { bool desktop; float settles; };
    for (Case c : {Case{false, 0.25f}, Case{true, -1}}) {
        SCOPED_TRACE(c.desktop ? "desktop" : "touch");
        ASSERT_TRUE(world.loadNow(0));
        step();
        menu().DesktopPlatform = c.desktop;
        drag(-300);  // the strip follows the finger to the left: toward the later slides
        const float held = position();
        EXPECT_GT(held, 0.25f);
        EXPECT_LT(held, 0.375f);
        EXPECT_FALSE(menu().buttonClicked());
        step(30);
        EXPECT_NEAR(position(), held, 1e-4);  // no snap while the finger is down
        lift();
        step(300);
        EXPECT_NEAR(position(), c.desktop ? held : c.settles, 1e-3);
    }
}
