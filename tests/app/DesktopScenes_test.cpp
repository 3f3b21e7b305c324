// The game's own scenes in a window on SDL's offscreen driver, drawn by the desktop renderers in the real frame
// loop and checked by their pixels: where each check looks and the colour it expects come from the scene (the
// rectangles the engine lays out, the images' colours, the camera's projection), so a renderer that draws
// nothing, or the wrong colour, size or fill, fails here.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "game/GamePlayWorld.h"
#include "game/state/StoredKeys.h"
#include "platform/backends/desktop/DesktopRig.h"
#include "platform/backends/desktop/UiRenderer.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/kits/character/CharacterHealth.h"
#include "publisher/AGameUtils.h"
#include "publisher/AdsConsentFirstController.h"

using namespace desktoptest;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using engine::UiRenderer;

namespace fs = std::filesystem;

namespace {

const std::string kGameContent = TWINFORM_SOURCE_CONTENT_DIR;

// A point of a rectangle by fractions of its size from the lower-left corner.
Vec2 inside(Rect r, float fx, float fy) { return {r.x + fx * r.width, r.y + fy * r.height}; }

// The four points a tenth of the way in from each corner: clear of a centred label, inside the element.
std::vector<Vec2> corners(Rect r) {
    return {inside(r, 0.1f, 0.15f), inside(r, 0.9f, 0.15f), inside(r, 0.1f, 0.85f), inside(r, 0.9f, 0.85f)};
}

class DesktopScenes : public ::testing::Test {
protected:
    void SetUp() override {
        // As the program sets itself up for a first start: the game's statics fresh, its content folder and
        // publisher settings, no network, a data folder of the test's own.
        gametest::resetGameStatics();
        engine::Time::setTimeScale(1);
        engine::Application::setContentPath(kGameContent);
        AGameUtils::loadSettings(kGameContent);
        engine::Application::setInternetReachability(engine::Reachability::NotReachable);
        data = fs::temp_directory_path() / ("tf-desktop-scenes-" + std::to_string(::getpid()));
        fs::create_directories(data);
        engine::Application::setPersistentDataPath(data.string());
        rig = std::make_unique<DesktopRig>(DesktopRig::Content{kGameContent});
        ASSERT_TRUE(rig->opened);
        // The scenes' own widgets, not the house ads (an interstitial covers a scene it is shown over).
        engine::Prefs::setInt("HideAds", 1);
    }
    void TearDown() override {
        // A failed check leaves the frame it looked at beside the log.
        if (HasFailure() && rig && !rig->shot.pixels.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "." + info->name();
            for (char& ch : name)
                if (ch == '/') ch = '_';
            fs::path png = fs::temp_directory_path() / ("tf-" + name + ".png");
            std::vector<std::uint8_t> bytes = rig->shot.encodePng();
            std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
            std::printf("The last frame: %s\n", png.string().c_str());
        }
        engine::WebRequests::abortAll();
        rig.reset();
        engine::Prefs::useStore(nullptr);
        std::error_code ec;
        fs::remove_all(data, ec);
    }

    void load(const std::string& scene, int frames = 3) {
        ASSERT_TRUE(rig->load(scene));
        rig->frames(frames);
    }
    // Frames (with a little wall time between them, for files read in the background) until pred holds.
    bool framesUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !pred(); ++i) {
            rig->frames();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }
    bool shown(const std::string& path) const { return rig->object(path)->activeInHierarchy(); }
    engine::Color colourOf(const std::string& path) const {
        return rig->object(path)->getComponent<engine::ui::Image>()->color;
    }
    Rect rectOf(const std::string& path) const { return rig->rectOf(path); }
    void clickOn(const std::string& path) { rig->click(rectOf(path).center()); }
    // The pointer off every element, so no button is drawn in its hovered tint.
    void pointerAway() {
        rig->mouseMove({1, 1});
        rig->frames();
    }
    Vec2 onScreen(Vec3 world) const {
        Vec3 s = engine::Camera::main()->worldToScreenPoint(world);
        EXPECT_GT(s.z, 0) << "behind the camera";
        return {s.x, s.y};
    }
    // The element's own colour at each of its corners.
    void expectFilled(const std::string& path, Rgb want, int tol = 12) {
        for (Vec2 p : corners(rectOf(path))) {
            Rgb got = rig->at(p);
            EXPECT_TRUE(closeTo(got, want, tol)) << path << " at " << p.x << "," << p.y << ": " << got << ", want " << want;
        }
    }

    fs::path data;
    std::unique_ptr<DesktopRig> rig;
};

// ---- The first frames: each scene's main widgets in their own colours, in their own rectangles ----

struct WidgetCase {
    const char* scene;
    const char* path;
};
void PrintTo(const WidgetCase& c, std::ostream* os) { *os << c.scene << " " << c.path; }

class DesktopSceneWidgets : public DesktopScenes, public ::testing::WithParamInterface<WidgetCase> {};

TEST_P(DesktopSceneWidgets, AreDrawnInTheirColourInsideTheirRectangleAndNotBeside) {
    const WidgetCase c = GetParam();
    engine::Prefs::setInt(StoredKeys::CurrentLevel, 1);
    load(c.scene);
    pointerAway();
    ASSERT_TRUE(shown(c.path));
    const Rgb want = rgbOf(colourOf(c.path));
    expectFilled(c.path, want);
    // Just outside its left and right edges, the widget's colour is gone.
    const Rect r = rectOf(c.path);
    for (Vec2 p : {Vec2{r.xMin() - 4, r.center().y}, Vec2{r.xMax() + 4, r.center().y}}) {
        Rgb got = rig->at(p);
        EXPECT_FALSE(closeTo(got, want, 24)) << c.path << " spills to " << p.x << "," << p.y << ": " << got;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, DesktopSceneWidgets,
    ::testing::Values(WidgetCase{"Loading", "/Canvas/Privacy/Box/AcceptButton"},
                      WidgetCase{"LevelSelection", "/Canvas/ModeSelection/LevelModeButton"},
                      WidgetCase{"LevelSelection", "/Canvas/BackButton"},
                      WidgetCase{"GamePlay", "/Canvas/MissionPanel/Box/CloseButton"},
                      WidgetCase{"Hangar", "/Canvas/PlayButton"},
                      WidgetCase{"Hangar", "/Canvas/RedLit"},
                      WidgetCase{"MainMenu", "/Canvas/MainMenu/PlayButton"},
                      WidgetCase{"MainMenu", "/Canvas/MainMenu/ExitButton"}),
    [](const ::testing::TestParamInfo<WidgetCase>& info) {
        std::string name = std::string(info.param.scene) + info.param.path;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// ---- Loading ----

TEST_F(DesktopScenes, TheLoadingBarsFillEndsWhereTheSlidersValueSaysAndGrows) {
    engine::Prefs::setInt(StoredKeys::PrivacyPolicy, 1);  // accepted before: no notice over the bar
    load("Loading");
    const Rect bar = rectOf("/Canvas/Bar");
    const Rgb fill = rgbOf(colourOf("/Canvas/Bar/FillArea/Fill"));
    const Rgb empty = rgbOf(colourOf("/Canvas/Bar/Background"));
    auto* slider = rig->object("/Canvas/Bar")->getComponent<engine::ui::Slider>();
    float last = 0;
    int played = 3;  // frames, 60 a second
    for (int frame : {60, 240}) {
        SCOPED_TRACE(frame);
        rig->frames(frame - played);
        played = frame;
        const float value = slider->value();
        EXPECT_GT(value, last + 0.05f);
        last = value;
        const float end = bar.x + value * bar.width;
        const float y = bar.center().y;
        EXPECT_TRUE(closeTo(rig->at(bar.x + 2, y), fill)) << rig->at(bar.x + 2, y);
        EXPECT_TRUE(closeTo(rig->at(end - 3, y), fill)) << rig->at(end - 3, y) << " at " << end - 3;
        EXPECT_TRUE(closeTo(rig->at(end + 3, y), empty)) << rig->at(end + 3, y) << " at " << end + 3;
        EXPECT_TRUE(closeTo(rig->at(bar.xMax() - 2, y), empty)) << rig->at(bar.xMax() - 2, y);
    }
}

TEST_F(DesktopScenes, ThePrivacyNoticeCoversTheLoadingScreenUntilAcceptIsClicked) {
    load("Loading");
    pointerAway();
    ASSERT_TRUE(shown("/Canvas/Privacy"));
    const std::string accept = "/Canvas/Privacy/Box/AcceptButton";
    const Rgb backdrop = rgbOf(colourOf("/Canvas/Backdrop"));
    // Around the box the screen is dimmed by the notice's shade; the box and its button are drawn over it.
    const Rect box = rectOf("/Canvas/Privacy/Box");
    const Vec2 beside{box.xMin() / 2, box.center().y};
    EXPECT_TRUE(closeTo(rig->at(beside), over(colourOf("/Canvas/Privacy"), backdrop), 4)) << rig->at(beside);
    expectFilled("/Canvas/Privacy/Box", rgbOf(colourOf("/Canvas/Privacy/Box")));
    expectFilled(accept, rgbOf(colourOf(accept)));

    clickOn(accept);
    pointerAway();
    EXPECT_FALSE(shown("/Canvas/Privacy"));
    EXPECT_EQ(engine::Prefs::getInt(StoredKeys::PrivacyPolicy), 1);
    EXPECT_TRUE(closeTo(rig->at(beside), backdrop, 4)) << rig->at(beside);
    expectFilled(accept, backdrop);
}

// ---- Main menu ----

TEST_F(DesktopScenes, TheMainMenusSettingsPanelIsHiddenUntilSettingsIsClickedThenDimsTheMenu) {
    load("MainMenu");
    pointerAway();
    const std::string panel = "/Canvas/SettingsPanel";
    const std::string close = panel + "/Box/CloseButton";
    const Rgb backdrop = rgbOf(colourOf("/Canvas/Backdrop"));
    const Rgb exit = rgbOf(colourOf("/Canvas/MainMenu/ExitButton"));
    ASSERT_FALSE(shown(panel));
    // Where the panel's close button would be, the backdrop; the exit button undimmed.
    const Vec2 closeAt = inside(rectOf(close), 0.1f, 0.15f);
    EXPECT_TRUE(closeTo(rig->at(closeAt), backdrop, 4)) << rig->at(closeAt);
    expectFilled("/Canvas/MainMenu/ExitButton", exit);
    // The backdrop beside the play button.
    const Rect play = rectOf("/Canvas/MainMenu/PlayButton");
    EXPECT_TRUE(closeTo(rig->at(play.xMin() - 6, play.center().y), backdrop, 4));

    clickOn("/Canvas/MainMenu/SettingsButton");
    pointerAway();
    ASSERT_TRUE(shown(panel));
    expectFilled(close, rgbOf(colourOf(close)));
    expectFilled(panel + "/Box/FrameTime/Choice", rgbOf(colourOf(panel + "/Box/FrameTime/Choice")));
    // The exit button lies outside the panel's box: seen through the panel's shade.
    expectFilled("/Canvas/MainMenu/ExitButton", over(colourOf(panel), exit), 4);
}

// ---- Level selection ----

TEST_F(DesktopScenes, LevelOneIsOpenAndLevelTwoShowsItsLockOnTheLevelPanel) {
    load("LevelSelection");
    pointerAway();
    // The story mode stays locked: its lock's shade over the button's not-interactable tint, which lets the
    // backdrop through.
    const std::string story = "/Canvas/ModeSelection/StoryModeButton";
    const Rgb backdrop = rgbOf(colourOf("/Canvas/Backdrop"));
    const engine::Color disabled = UiRenderer::tint(colourOf(story), UiRenderer::WidgetState::Disabled);
    const Rgb lockedStory = over(colourOf(story + "/Lock"), over(disabled, backdrop));
    EXPECT_TRUE(shown(story + "/Lock"));
    expectFilled(story, lockedStory, 6);

    ASSERT_FALSE(shown("/Canvas/LevelPanel"));
    clickOn("/Canvas/ModeSelection/LevelModeButton");
    pointerAway();
    ASSERT_TRUE(shown("/Canvas/LevelPanel"));
    EXPECT_FALSE(shown("/Canvas/LevelPanel/Level01/Lock"));
    EXPECT_TRUE(shown("/Canvas/LevelPanel/Level02/Lock"));
    // Level 1's own colour (it pulses as the newest level: its rectangle is the one laid out this frame).
    const std::string one = "/Canvas/LevelPanel/Level01";
    for (Vec2 p : {inside(rectOf(one), 0.15f, 0.15f), inside(rectOf(one), 0.15f, 0.85f)})
        EXPECT_TRUE(closeTo(rig->at(p), rgbOf(colourOf(one)))) << rig->at(p);
    // Level 2 under its opaque lock (its upper right corner holds the level's star).
    const Rect two = rectOf("/Canvas/LevelPanel/Level02");
    const Rgb lock = rgbOf(colourOf("/Canvas/LevelPanel/Level02/Lock"));
    for (Vec2 p : {inside(two, 0.1f, 0.15f), inside(two, 0.9f, 0.15f), inside(two, 0.1f, 0.85f)})
        EXPECT_TRUE(closeTo(rig->at(p), lock)) << rig->at(p);
}

// ---- The mission ----

TEST_F(DesktopScenes, TheBriefingClosesOnItsButtonAndTheHealthBarShortensByTheHitsShare) {
    engine::Prefs::setInt(StoredKeys::CurrentLevel, 1);
    load("GamePlay");
    const std::string briefing = "/Canvas/MissionPanel";
    ASSERT_TRUE(shown(briefing));
    // The briefing box over the dimmed mission (its colour over whatever the 3D frame has there).
    const Rect box = rectOf(briefing + "/Box");
    const Vec2 boxAt = inside(box, 0.03f, 0.05f);
    const Rgb boxSeen = rig->at(boxAt);

    clickOn(briefing + "/Box/CloseButton");
    pointerAway();
    ASSERT_FALSE(shown(briefing));
    // The box gone, the 3D frame shows there as it is; before, it was seen through the panel's shade and the
    // box's own translucent colour.
    const Rgb frame = rig->at(boxAt);
    const Rgb wantBefore = over(colourOf(briefing + "/Box"), over(colourOf(briefing), frame));
    EXPECT_TRUE(closeTo(boxSeen, wantBefore, 6)) << boxSeen << ", want " << wantBefore;
    EXPECT_FALSE(closeTo(frame, boxSeen, 20)) << frame;

    // The health bar: full, in its colour up to its right end.
    const std::string barPath = "/Canvas/HUD/Health/HealthBar";
    const Rect bar = rectOf(barPath);
    const Rgb green = rgbOf(colourOf(barPath));
    const float y = bar.center().y;
    EXPECT_TRUE(closeTo(rig->at(bar.x + 3, y), green)) << rig->at(bar.x + 3, y);
    EXPECT_TRUE(closeTo(rig->at(bar.xMax() - 3, y), green)) << rig->at(bar.xMax() - 3, y);

    // A hit on the robot as the combat code deals it: the pool drops by a quarter, the bar with it.
    auto* health = rig->object("/Robot")->getComponent<kits::CharacterHealth>();
    health->DealCharacterDamage(GameManager1::totalhealthval / 4);
    rig->frames(50);  // past the red flash of the hit at the screen's edges
    const float share = GameManager1::healthval / GameManager1::totalhealthval;
    ASSERT_FLOAT_EQ(share, 0.75f);
    const float end = bar.x + share * bar.width;
    EXPECT_TRUE(closeTo(rig->at(bar.x + 3, y), green)) << rig->at(bar.x + 3, y);
    EXPECT_TRUE(closeTo(rig->at(end - 3, y), green)) << rig->at(end - 3, y) << " at " << end - 3;
    for (float x : {end + 3, bar.xMax() - 3}) {
        Rgb past = rig->at(x, y);
        EXPECT_LT(past.g, green.g / 2) << past << " at " << x;  // the bar's dark backing over the frame
    }
}

TEST_F(DesktopScenes, TheRobotStandsInFrontOfTheMissionCameraInItsMaterialsColour) {
    engine::Prefs::setInt(StoredKeys::CurrentLevel, 1);
    load("GamePlay");
    clickOn("/Canvas/MissionPanel/Box/CloseButton");
    pointerAway();
    ASSERT_FALSE(shown("/Canvas/MissionPanel"));
    // The torso seen from the camera behind the robot, in its steel blue, lit.
    engine::GameObject* torso = rig->object("/Robot/Torso");
    const Vec2 p = onScreen(torso->transform().position());
    const Rgb seen = rig->at(p);
    const Rgb steel = rgbOf(torso->getComponent<engine::MeshRenderer>()->material()->color);
    ASSERT_GT(steel.b, steel.r + 40);
    EXPECT_GT(seen.b, seen.r + 25) << seen;
    EXPECT_GT(seen.sum(), 60) << seen;
    // Without the torso, what lies beyond it shows there instead.
    torso->setActive(false);
    rig->frames();
    const Rgb beyond = rig->at(p);
    EXPECT_FALSE(closeTo(beyond, seen, 20)) << beyond << " vs " << seen;
}

// ---- Hangar ----

TEST_F(DesktopScenes, TheHangarsRobotTurnsRedWhenRedIsClicked) {
    load("Hangar");
    pointerAway();
    engine::GameObject* body = rig->object("/Showroom/Robot/Body");
    Rgb before = rig->at(onScreen(body->transform().position()));
    EXPECT_GT(before.b, before.r + 40) << before;  // the blue skin
    clickOn("/Canvas/RedLit");
    pointerAway();
    Rgb after = rig->at(onScreen(body->transform().position()));  // it turns on its stand: projected again
    EXPECT_GT(after.r, after.b + 40) << after;
}

// ---- Consent ----

TEST_F(DesktopScenes, TheFirstStartsConsentPageShowsItsOkButtonAndOkLeavesIt) {
    load("Consent");
    const std::string page = "/Canvas/ConsentPage1";
    ASSERT_TRUE(framesUntil([&] { return shown(page); }));
    rig->frames();
    pointerAway();
    const std::string ok = page + "/OkButton";
    expectFilled(ok, rgbOf(colourOf(ok)), 16);
    clickOn(ok);
    pointerAway();
    EXPECT_FALSE(shown(page));
    EXPECT_EQ(engine::Prefs::getInt(AdsConsentFirstController::kConsentKey), 1);
    for (Vec2 p : corners(rectOf(ok))) EXPECT_FALSE(closeTo(rig->at(p), rgbOf(colourOf(ok)), 30)) << rig->at(p);
}

}  // namespace
