// The player's graphics settings as the window follows them: the render scale (the 3D frame drawn below the
// window's resolution and stretched over it, the UI still at full size), the quality choice and the UI scale;
// and a frame that would show the same picture is kept on screen instead of being drawn again.
#include "platform/engine/render/GraphicsSettings.h"

#include <cstdlib>
#include <tuple>

#include "platform/backends/desktop/DesktopRig.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"

using namespace desktoptest;
using engine::GraphicsSettings;
using engine::Prefs;

namespace {

engine::Vec2 onScreen(engine::Vec3 world) {
    engine::Vec3 s = engine::Camera::main()->worldToScreenPoint(world);
    return {s.x, s.y};
}

// How sharp a picture is: the summed colour steps between horizontal neighbours.
long long edgeEnergy(const engine::Image& img) {
    long long sum = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x + 1 < img.width; ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(img.pixel(x, y)[c] - img.pixel(x + 1, y)[c]);
    return sum;
}

double meanLevel(const engine::Image& img) {
    double sum = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) sum += img.pixel(x, y)[0] + img.pixel(x, y)[1] + img.pixel(x, y)[2];
    return sum / (3.0 * img.width * img.height);
}

}  // namespace

TEST(GraphicsSettings, TheRenderScaleIsChosenFromTheWindowUnlessThePlayerStoredOne) {
    Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
    // rows, stored percent (0: none), scale
    for (auto [rows, percent, want] : {std::tuple{360, 0, 1.0f}, {720, 0, 1.0f}, {1080, 0, 720.0f / 1080},
                                       {1440, 0, 0.5f}, {2160, 0, 0.5f}, {1080, 100, 1.0f}, {1080, 75, 0.75f},
                                       {720, 50, 0.5f}, {720, 20, 0.5f}, {720, 250, 1.0f}}) {
        if (percent)
            Prefs::setInt(GraphicsSettings::kRenderScaleKey, percent);
        else
            Prefs::deleteKey(GraphicsSettings::kRenderScaleKey);
        EXPECT_FLOAT_EQ(GraphicsSettings::renderScale(rows), want) << rows << " rows, stored " << percent;
    }
    Prefs::useStore(nullptr);
}

TEST(GraphicsSettings, AtHalfScaleThe3DFrameIsDrawnAtHalfTheResolutionAndStretchedOverTheWindow) {
    DesktopRig rig("Lit3D", 640, 360);
    ASSERT_TRUE(rig.opened);
    rig.frames(2);
    EXPECT_EQ(rig.backend->sceneHeight(), 360);
    const engine::Image full = rig.shot;
    Prefs::setInt(GraphicsSettings::kRenderScaleKey, 50);
    rig.frames(2);
    EXPECT_EQ(rig.backend->sceneWidth(), 320);
    EXPECT_EQ(rig.backend->sceneHeight(), 180);
    EXPECT_FLOAT_EQ(rig.backend->renderScale(), 0.5f);
    // The same picture over the whole window (not a quarter of it in a corner), with softer edges.
    ASSERT_EQ(rig.shot.width, 640);
    EXPECT_TRUE(reddish(rig.at(onScreen({0, 1, -1}))));
    EXPECT_TRUE(greenish(rig.at(onScreen({-4, 1, 1.2f}))));
    EXPECT_NEAR(meanLevel(rig.shot), meanLevel(full), 3.0);
    EXPECT_LT(edgeEnergy(rig.shot), edgeEnergy(full) * 95 / 100);
    // Back to full scale: the very same pixels as before.
    Prefs::setInt(GraphicsSettings::kRenderScaleKey, 100);
    rig.frames(2);
    EXPECT_EQ(rig.shot.pixels, full.pixels);
}

TEST(GraphicsSettings, TheUiIsDrawnAtFullResolutionWhateverTheRenderScale) {
    DesktopRig rig("CanvasUI", 640, 360);
    ASSERT_TRUE(rig.opened);
    rig.frames(2);
    const engine::Image full = rig.shot;
    Prefs::setInt(GraphicsSettings::kRenderScaleKey, 50);
    rig.frames(2);
    EXPECT_EQ(rig.backend->sceneHeight(), 180);
    // Over a plain background the stretched 3D frame is the same colour, and every UI pixel is as sharp.
    EXPECT_EQ(rig.shot.pixels, full.pixels);
}

TEST(GraphicsSettings, TheRenderScaleOptionWinsOverTheStoredSetting) {
    useOffscreenDrivers();
    Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
    Prefs::setInt(GraphicsSettings::kRenderScaleKey, 100);
    engine::DesktopOptions o;
    o.width = 640;
    o.height = 360;
    o.vsync = false;
    o.renderScale = 0.75f;
    engine::DesktopBackend backend(o, kContent);
    std::string error;
    ASSERT_TRUE(backend.open(error)) << error;
    EXPECT_FLOAT_EQ(backend.renderScale(), 0.75f);
    Prefs::useStore(nullptr);
}

TEST(GraphicsSettings, TheUiScaleEnlargesTheInterfaceWhereItIsDrawn) {
    DesktopRig rig("CanvasUI", 640, 360);
    ASSERT_TRUE(rig.opened);
    rig.frames();
    const engine::Rect before = rig.rectOf("/Canvas/HealthBack");
    // Past the bar's right end and below it: the background (#1c2733) at the normal size.
    const engine::Vec2 beyond{before.xMax() + before.width * 0.5f, before.yMin() - before.height * 0.5f};
    const Rgb background{0x1c, 0x27, 0x33};
    EXPECT_TRUE(closeTo(rig.at(beyond), background, 2)) << rig.at(beyond);
    Prefs::setInt(GraphicsSettings::kUiScaleKey, 200);
    rig.frames();
    EXPECT_FLOAT_EQ(engine::Canvas::uiScale(), 2.0f);
    const engine::Rect after = rig.rectOf("/Canvas/HealthBack");
    EXPECT_NEAR(after.width, before.width * 2, 0.5f);
    EXPECT_NEAR(after.height, before.height * 2, 0.5f);
    // Drawn where it now is: that point lies inside the bar, which covers the background there.
    ASSERT_TRUE(after.contains(beyond));
    EXPECT_FALSE(closeTo(rig.at(beyond), background, 8)) << rig.at(beyond);
    Prefs::setInt(GraphicsSettings::kUiScaleKey, 100);
    rig.frames();
    EXPECT_NEAR(rig.rectOf("/Canvas/HealthBack").width, before.width, 0.5f);
}

TEST(GraphicsSettings, LowQualityDrawsNoFogNoContactDiscsAndLessOfTheDistance) {
    DesktopRig rig("Lit3D", 640, 360);
    ASSERT_TRUE(rig.opened);
    engine::RenderSettings::setFog(true);
    engine::RenderSettings::setFogColor({1, 0, 1, 1});
    engine::RenderSettings::setFogDistances(0, 1);
    const engine::Vec2 cube = onScreen({0, 1, -1});
    const engine::Vec2 disc = onScreen({2.6f, 0.0f, -2.1f});
    rig.frames();
    EXPECT_GT(rig.at(cube).b, 240);  // fogged
    Prefs::setInt(GraphicsSettings::kQualityKey, 0);
    rig.frames();
    EXPECT_TRUE(reddish(rig.at(cube))) << rig.at(cube);
    EXPECT_FALSE(rig.backend->sceneRenderer().quality().contactShadows);
    EXPECT_LT(rig.backend->sceneRenderer().quality().farPlaneScale, 1.0f);
    engine::RenderSettings::reset();
    const Rgb withoutDisc = rig.at(disc);
    Prefs::setInt(GraphicsSettings::kQualityKey, 2);
    rig.frames();
    EXPECT_LT(rig.at(disc).sum(), withoutDisc.sum() * 9 / 10) << rig.at(disc) << " vs " << withoutDisc;
}

TEST(GraphicsSettings, AnUnchangedFrameIsKeptOnScreenAndAChangedOneDrawn) {
    DesktopRig rig("CanvasUI", 640, 360);
    ASSERT_TRUE(rig.opened);
    auto present = [&] {
        rig.backend->pollEvents(rig.world);
        rig.world.tick(1.0 / 60.0);
        rig.backend->present(rig.world);
    };
    present();
    present();
    const long long drawn = rig.backend->framesDrawn();
    for (int i = 0; i < 5; ++i) present();
    EXPECT_EQ(rig.backend->framesDrawn(), drawn);
    EXPECT_GE(rig.backend->framesKept(), 5);
    // A colour change is a new picture.
    rig.object("/Canvas/HealthBack")->getComponent<engine::ui::Image>()->color = {1, 0, 0, 1};
    present();
    EXPECT_EQ(rig.backend->framesDrawn(), drawn + 1);
    rig.frames();
    EXPECT_TRUE(reddish(rig.at(rig.rectOf("/Canvas/HealthBack").center())));
    // The window system dropping the picture has it drawn again, once.
    const long long after = rig.backend->framesDrawn();
    rig.windowEvent(SDL_WINDOWEVENT_EXPOSED);
    present();
    present();
    EXPECT_EQ(rig.backend->framesDrawn(), after + 1);
}
