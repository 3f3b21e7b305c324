// The robot's aim in a real window on SDL's offscreen driver, checked by its pixels: the crosshair sits at the
// screen's centre, a mouse moved up (as SDL events through the desktop input) raises the camera and so shows
// more sky above the centre, the scope's zoom narrows the view, and a hit flashes the hit marker.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "game/GamePlayWorld.h"
#include "game/aim/Crosshair.h"
#include "game/aim/ScopeZoom.h"
#include "game/aim/ShoulderCamera.h"
#include "game/feedback/HitMarker.h"
#include "game/state/GlobalScripts.h"
#include "game/state/StoredKeys.h"
#include "platform/backends/desktop/DesktopRig.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/input/Cursor.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/kits/character/Gun.h"
#include "publisher/AGameUtils.h"

using namespace desktoptest;
using engine::Vec2;

namespace fs = std::filesystem;

namespace {

class AimPixelsDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::resetGameStatics();
        engine::Time::setTimeScale(1);
        const std::string content = TWINFORM_SOURCE_CONTENT_DIR;
        engine::Application::setContentPath(content);
        AGameUtils::loadSettings(content);
        engine::Application::setInternetReachability(engine::Reachability::NotReachable);
        data = fs::temp_directory_path() / ("tf-aim-pixels-" + std::to_string(::getpid()));
        fs::create_directories(data);
        engine::Application::setPersistentDataPath(data.string());
        rig = std::make_unique<DesktopRig>(DesktopRig::Content{content}, width, height);
        ASSERT_TRUE(rig->opened);
        engine::Prefs::setInt(StoredKeys::CurrentLevel, 1);
        ASSERT_TRUE(rig->load("GamePlay"));
        rig->frames(3);
        rig->click(rig->rectOf("/Canvas/MissionPanel/Box/CloseButton").center());
        // The first click in play locks the cursor; from then on the mouse looks.
        rig->click({10, 10});
        rig->frames(2);
        ASSERT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
        centre = {rig->backend->width() / 2.0f, rig->backend->height() / 2.0f};
        scale = rig->backend->height() / 720.0f;  // the canvas's reference height
    }
    void TearDown() override {
        engine::Cursor::reset();
        engine::WebRequests::abortAll();
        rig.reset();
        engine::Prefs::useStore(nullptr);
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    void look(int xrel, int yrel) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(rig->backend->window());
        e.motion.xrel = xrel;
        e.motion.yrel = yrel;
        rig->push(e);
        rig->frames();
    }
    // Pixels of a column left of the centre, above it, that look like the sky at the top of the frame.
    int skyAboveCentre() const {
        const Rgb sky = rig->at(centre.x - 60 * scale, rig->backend->height() - 2.0f);
        int n = 0;
        for (float y = centre.y; y < rig->backend->height() - 2.0f; y += 1) n += closeTo(rig->at(centre.x - 60 * scale, y), sky, 10);
        return n;
    }
    bool whiteAt(Vec2 p) const {
        const Rgb c = rig->at(p);
        return c.r > 200 && c.g > 200 && c.b > 200;
    }

    fs::path data;
    std::unique_ptr<DesktopRig> rig;
    Vec2 centre;
    float scale = 1;
    int width = 640, height = 360;
};

// The same, in a window of 720 lines.
class ScopeAt720Desktop : public AimPixelsDesktop {
protected:
    ScopeAt720Desktop() { width = 1280, height = 720; }
};

}  // namespace

TEST_F(AimPixelsDesktop, TheCrosshairIsDrawnAtTheScreensCentre) {
    // Its four bars stand 15 canvas units from the centre on each side, white.
    const float d = 15 * scale;
    for (Vec2 p : {Vec2{centre.x + d, centre.y}, Vec2{centre.x - d, centre.y}, Vec2{centre.x, centre.y + d},
                   Vec2{centre.x, centre.y - d}})
        EXPECT_TRUE(whiteAt(p)) << p.x << "," << p.y << ": " << rig->at(p);
    // Hidden, the frame there is the world's.
    rig->object("/Canvas/RobotControls/Aim/Crosshair")->setActive(false);
    rig->object("/Canvas/RobotControls/Aim")->getComponent<Crosshair>()->setEnabled(false);
    rig->frames();
    int white = 0;
    for (Vec2 p : {Vec2{centre.x + d, centre.y}, Vec2{centre.x - d, centre.y}}) white += whiteAt(p);
    EXPECT_EQ(white, 0);
}

TEST_F(AimPixelsDesktop, AMouseMovedUpRaisesTheCameraAndTheScopesView) {
    auto* cam = rig->object("/Robot/RobotCamera")->getComponent<ShoulderCamera>();
    const float pitchBefore = cam->pitch();
    const int skyBefore = skyAboveCentre();
    for (int i = 0; i < 5; ++i) look(0, -120);  // 600 counts up
    EXPECT_NEAR(cam->pitch() - pitchBefore, 600 * cam->degreesPerCount, 0.05f);
    const int skyAfter = skyAboveCentre();
    EXPECT_GT(skyAfter, skyBefore + 10) << skyBefore << " -> " << skyAfter;

    // The scope: the right button narrows the view to a quarter, its reticle replaces the crosshair, and a
    // move up tilts it a quarter as far a count.
    auto* zoom = rig->object("/Robot/RobotCamera")->getComponent<ScopeZoom>();
    rig->mouseButton(centre, true, SDL_BUTTON_RIGHT);
    rig->frames(40);
    ASSERT_TRUE(zoom->zoomed());
    EXPECT_NEAR(engine::Camera::main()->fieldOfView, 55 * 0.25f, 0.1f);
    // The reticle's line across the screen, dark, a pixel or two thick.
    int darkest = 999;
    for (float dy = -2; dy <= 2; dy += 1) darkest = std::min(darkest, rig->at(centre.x + 100 * scale, centre.y + dy).sum());
    EXPECT_LT(darkest, 60);
    const float zoomedFrom = cam->pitch();
    const int skyZoomed = skyAboveCentre();
    for (int i = 0; i < 5; ++i) look(0, -120);
    EXPECT_NEAR(cam->pitch() - zoomedFrom, 600 * cam->degreesPerCount * 0.25f, 0.05f);
    EXPECT_GT(skyAboveCentre(), skyZoomed + 10);
    rig->mouseButton(centre, false, SDL_BUTTON_RIGHT);
    rig->frames(40);
    EXPECT_NEAR(engine::Camera::main()->fieldOfView, 55, 0.1f);
}

TEST_F(AimPixelsDesktop, AHitFlashesTheMarkerAtTheCrosshair) {
    auto* marker = rig->object("/Canvas/RobotControls/Aim")->getComponent<HitMarker>();
    const float d = 9 * scale, dk = 13 * scale;
    ASSERT_FALSE(whiteAt({centre.x + d, centre.y + d}));
    auto* gun = rig->object("/Robot/Guns/Sniper")->getComponent<kits::Gun>();
    engine::GameObject* zombie = rig->object("/EnemyGroup01/Zombie01");
    gun->aimAtObject(zombie);
    rig->mouseButton(centre, true);
    rig->frames();
    rig->mouseButton(centre, false);
    bool flashed = false;
    for (int i = 0; i < 90 && !flashed; ++i) {
        rig->frames();
        flashed = marker->hitsShown() + marker->killsShown() > 0;
    }
    ASSERT_TRUE(flashed);
    ASSERT_EQ(gun->shotsFired(), 1);
    if (marker->killsShown() > 0) {
        EXPECT_TRUE(reddish(rig->at(centre.x + dk, centre.y + dk))) << rig->at(centre.x + dk, centre.y + dk);
    } else {
        EXPECT_TRUE(whiteAt({centre.x + d, centre.y + d})) << rig->at(centre.x + d, centre.y + d);
    }
    // Gone again a moment later.
    rig->frames(40);
    EXPECT_FALSE(reddish(rig->at(centre.x + dk, centre.y + dk)));
    EXPECT_FALSE(whiteAt({centre.x + d, centre.y + d}));
}

// Level 1's objective beacon, shown when the briefing closes, stands clear of the lines from the sniper's eye to
// the level's zombies (it hid them once, standing straight ahead): at least 4 m from each, across the ground.
TEST_F(AimPixelsDesktop, TheObjectiveBeaconStandsBesideTheSniperSightLines) {
    engine::GameObject* beacon = rig->object("/World/Beacons/Beacon01");
    ASSERT_TRUE(beacon->activeInHierarchy());
    const engine::Vec3 eye = engine::Camera::main()->transform().position();
    const engine::Vec3 b = beacon->transform().position();
    int lines = 0;
    for (const char* name : {"Zombie01", "Zombie02", "Zombie03"}) {
        const engine::Vec3 z = rig->object(std::string("/EnemyGroup01/") + name)->transform().position();
        // The nearest point of the line eye → zombie to the beacon's axis, on the ground plane.
        const engine::Vec2 e{eye.x, eye.z}, d{z.x - eye.x, z.z - eye.z}, p{b.x, b.z};
        const float t = std::clamp(((p.x - e.x) * d.x + (p.y - e.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0f, 1.0f);
        const float across = std::hypot(e.x + d.x * t - p.x, e.y + d.y * t - p.y);
        EXPECT_GT(across, 4.0f) << name;
        ++lines;
    }
    EXPECT_EQ(lines, 3);
}

// The scope's promise measured, not worked out: in level 1 a zombie where the level puts it (about 62 m from
// the watchtower's top, the one the field's car does not drive in front of) stands at least 40 pixels tall at
// 720 lines with the zoom held.
TEST_F(ScopeAt720Desktop, AZombieAtItsUsualDistanceStandsFortyPixelsTallInTheScope) {
    engine::GameObject* zombie = rig->object("/EnemyGroup01/Zombie03");
    rig->object("/EnemyGroup01/Zombie03/HealthBar")->setActive(false);
    zombie->setActive(true);  // out now rather than in the level's next wave
    ASSERT_GT(engine::distance(zombie->transform().position(), rig->object("/Robot")->transform().position()), 60);
    rig->mouseButton(centre, true, SDL_BUTTON_RIGHT);
    rig->frames(40);
    ASSERT_TRUE(rig->object("/Robot/RobotCamera")->getComponent<ScopeZoom>()->zoomed());
    // The robot turned toward the zombie and the view tilted until the crosshair lies on its middle.
    engine::GameObject* robot = rig->object("/Robot");
    const engine::Vec3 to = zombie->transform().position() - robot->transform().position();
    robot->transform().setRotation(engine::Quat::lookRotation({to.x, 0, to.z}));
    auto* look = rig->object("/Robot/RobotCamera")->getComponent<ShoulderCamera>();
    engine::Camera* cam = engine::Camera::main();
    const engine::Vec3 middle = zombie->transform().position() + engine::Vec3{0, 0.9f, 0};
    float best = 0, bestOff = 1e9f;
    for (float p = -30; p <= 20; p += 0.25f) {
        look->setPitch(p);
        const float off = std::abs(cam->worldToScreenPoint(middle).y - centre.y);
        if (off < bestOff) bestOff = off, best = p;
    }
    look->setPitch(best);
    rig->frames(2);
    const engine::Image with = rig->shot;
    zombie->setActive(false);
    rig->frames(1);
    // The rows where the picture differs without the zombie, near where it stands (the minimap's dot for it goes
    // too): its height on the screen. Image rows run from the top.
    const engine::Vec3 feet = cam->worldToScreenPoint(zombie->transform().position());
    const int x0 = std::max(0, static_cast<int>(feet.x) - 150), x1 = std::min(with.width, static_cast<int>(feet.x) + 150);
    const int y0 = std::max(0, with.height - 1 - static_cast<int>(feet.y) - 300);
    const int y1 = std::min(with.height, with.height - 1 - static_cast<int>(feet.y) + 60);
    int top = -1, bottom = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* a = with.pixel(x, y);
            const std::uint8_t* b = rig->shot.pixel(x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 40) continue;
            if (top < 0) top = y;
            bottom = y;
            break;
        }
    ASSERT_GE(top, 0) << "the zombie is not in the picture";
    const float tall = (bottom - top + 1) * 720.0f / with.height;
    std::printf("zombie at %.0f m: %.0f px tall at 720 lines in the scope\n",
                engine::distance(zombie->transform().position(), cam->transform().position()), tall);
    EXPECT_GE(tall, 40);
}

// The briefing's Start takes a press held for a fifth of a second and a press and release that arrive within
// one frame, as real mice deliver them.
TEST(BriefingStartDesktop, TakesAHeldPressAndAPressAndReleaseWithinOneFrame) {
    for (int heldFrames : {12, 0}) {
        SCOPED_TRACE(heldFrames);
        gametest::resetGameStatics();
        engine::Time::setTimeScale(1);
        engine::Application::setContentPath(TWINFORM_SOURCE_CONTENT_DIR);
        DesktopRig rig(DesktopRig::Content{TWINFORM_SOURCE_CONTENT_DIR});
        ASSERT_TRUE(rig.opened);
        engine::Prefs::setInt(StoredKeys::CurrentLevel, 1);
        ASSERT_TRUE(rig.load("GamePlay"));
        rig.frames(3);
        const Vec2 start = rig.rectOf("/Canvas/MissionPanel/Box/CloseButton").center();
        rig.mouseMove(start);
        rig.mouseButton(start, true);
        if (heldFrames > 0) rig.frames(heldFrames);
        rig.mouseButton(start, false);
        rig.frames(2);
        EXPECT_FALSE(rig.object("/Canvas/MissionPanel")->activeInHierarchy());
        EXPECT_TRUE(GlobalScripts::GameStarted);
        engine::Cursor::reset();
        engine::WebRequests::abortAll();
    }
    engine::Prefs::useStore(nullptr);
}
