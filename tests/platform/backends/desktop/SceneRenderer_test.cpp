// The 3D frame, checked by its pixels: what the scene places in front of the camera must be drawn there, in
// its material's colour, lit, fogged and grounded as the scene says.
#include "platform/backends/desktop/SceneRenderer.h"

#include "platform/backends/desktop/GlMeshCache.h"
#include "platform/engine/core/Asset.h"
#include "platform/engine/render/Mesh.h"

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ContactShadow.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/backends/desktop/DesktopRig.h"

using namespace desktoptest;
using engine::Camera;
using engine::RenderSettings;
using engine::Vec2;
using engine::Vec3;

namespace {
Vec2 onScreen(Vec3 world) {
    Vec3 s = Camera::main()->worldToScreenPoint(world);
    return {s.x, s.y};
}
}  // namespace

TEST(SceneRenderer, DrawsEachPrimitiveWhereTheCameraSeesItInItsMaterialColour) {
    DesktopRig rig("Lit3D");
    ASSERT_TRUE(rig.opened);
    rig.frames(2);
    Rgb cube = rig.at(onScreen({0, 1, -1}));  // the cube's front face
    EXPECT_TRUE(reddish(cube)) << cube.r << " " << cube.g << " " << cube.b;
    Rgb sphere = rig.at(onScreen({-4, 1, 1.2f}));
    EXPECT_TRUE(greenish(sphere)) << sphere.r << " " << sphere.g << " " << sphere.b;
    Rgb cylinder = rig.at(onScreen({4.4f, 1.6f, 1.3f}));  // beside the capsule in front of it
    EXPECT_GT(cylinder.b, cylinder.r + 20) << cylinder.r << " " << cylinder.g << " " << cylinder.b;
    // Above the horizon: the sky, bluish and lighter towards the horizon than at the top.
    Rgb top = rig.at(320, 355), horizon = rig.at(320, 268);
    EXPECT_GT(top.b, top.r);
    EXPECT_GT(horizon.sum(), top.sum());
    // The world's "up" is the screen's: the ground fills the bottom of the frame, not the sky.
    Rgb ground = rig.at(320, 10);
    EXPECT_GT(ground.g, ground.b) << ground.r << " " << ground.g << " " << ground.b;
}

TEST(SceneRenderer, AHiddenObjectIsNotDrawnAndWhatWasBehindItShows) {
    DesktopRig rig("Lit3D");
    rig.frames();
    Vec2 p = onScreen({0, 1, -1});
    ASSERT_TRUE(reddish(rig.at(p)));
    rig.object("/RedCube")->setActive(false);
    rig.frames();
    EXPECT_FALSE(reddish(rig.at(p)));
    rig.object("/RedCube")->setActive(true);
    rig.object("/RedCube")->getComponent<engine::MeshRenderer>()->setEnabled(false);
    rig.frames();
    EXPECT_FALSE(reddish(rig.at(p)));
}

TEST(SceneRenderer, TheSunLightsFacesTurnedToItMoreThanFacesTurnedAway) {
    DesktopRig rig("Lit3D");
    rig.frames();
    // The sun shines down and away from the camera: the cube's top catches more of it than its front.
    Rgb topFace = rig.at(onScreen({0, 2, 0}));
    Rgb front = rig.at(onScreen({0, 1, -1}));
    ASSERT_TRUE(reddish(topFace) && reddish(front));
    EXPECT_GT(topFace.r, front.r + 15);
    // Without any light only the ambient is left: darker still.
    rig.object("/Sun")->setActive(false);
    rig.object("/Lamp")->setActive(false);
    rig.frames();
    EXPECT_LT(rig.at(onScreen({0, 1, -1})).r, front.r - 30);
}

TEST(SceneRenderer, FogTurnsDistantSurfacesToTheFogColour) {
    DesktopRig rig("Lit3D");
    RenderSettings::setFog(true);
    RenderSettings::setFogColor({1, 0, 1, 1});
    RenderSettings::setFogDistances(0, 1);  // everything past a metre is fog
    rig.frames();
    Rgb cube = rig.at(onScreen({0, 1, -1}));
    EXPECT_GT(cube.r, 240);
    EXPECT_LT(cube.g, 15);
    EXPECT_GT(cube.b, 240);
    RenderSettings::setFogDistances(100, 200);  // beyond the scene: no change to near things
    rig.frames();
    EXPECT_TRUE(reddish(rig.at(onScreen({0, 1, -1}))));
    RenderSettings::reset();
}

TEST(SceneRenderer, ACharacterGetsASoftDiscOfShadowOnTheGroundUnderIt) {
    DesktopRig rig("Lit3D");
    rig.frames();
    // Just in front of the player's capsule, on the ground.
    Vec2 near = onScreen({2.6f, 0.0f, -2.1f});
    Vec2 far = onScreen({2.6f, 0.0f, -3.6f});
    Rgb shaded = rig.at(near), farWith = rig.at(far);
    rig.object("/PlayerCapsule")->getComponent<engine::ContactShadow>()->setEnabled(false);
    rig.frames();
    Rgb plain = rig.at(near);
    EXPECT_LT(shaded.sum(), plain.sum() * 9 / 10) << shaded.sum() << " vs " << plain.sum();
    // Outside the disc the ground is as it was.
    EXPECT_NEAR(farWith.sum(), rig.at(far).sum(), 3);
}

namespace {
// Pixels that differ between two frames.
int differing(const engine::Image& a, const engine::Image& b) {
    int n = 0;
    for (std::size_t i = 0; i + 2 < a.pixels.size() && i + 2 < b.pixels.size(); i += 4)
        if (std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                std::abs(a.pixels[i + 2] - b.pixels[i + 2]) > 6)
            ++n;
    return n;
}
}  // namespace

// Which objects are grounded by a disc is the scene's choice (a ContactShadow), not their tag's; and a disc is
// cast on the ground below, never left hanging at the object's own height when there is no ground or the object
// is too high above it.
TEST(SceneRenderer, AContactShadowFallsOnTheGroundBelowOrNowhere) {
    struct Case {
        const char* what;
        float lift;         // metres the capsule is raised
        bool groundCollider;
        float maxHeight;
        bool disc;
    };
    const Case cases[] = {
        {"standing on the ground", 0, true, 12, true},
        {"a few metres up", 3, true, 12, true},
        {"a few metres up with no ground below", 3, false, 12, false},
        {"higher above the ground than its maxHeight", 3, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopRig rig("Lit3D");
        engine::GameObject* capsule = rig.object("/PlayerCapsule");
        capsule->transform().setPosition(capsule->transform().position() + Vec3{0, c.lift, 0});
        rig.object("/Ground")->getComponent<engine::BoxCollider>()->setEnabled(c.groundCollider);
        auto* shadow = capsule->getComponent<engine::ContactShadow>();
        shadow->maxHeight = c.maxHeight;
        rig.frames();
        const engine::Image with = rig.shot;
        shadow->setEnabled(false);
        rig.frames();
        if (c.disc)
            EXPECT_GT(differing(with, rig.shot), 50);
        else
            EXPECT_EQ(differing(with, rig.shot), 0);
    }
    // An object tagged as nothing in particular gets a disc once the scene gives it one.
    DesktopRig rig("Lit3D");
    rig.frames();
    const engine::Image before = rig.shot;
    rig.object("/RedCube")->addComponent<engine::ContactShadow>();
    rig.frames();
    EXPECT_GT(differing(before, rig.shot), 50);
}

TEST(SceneRenderer, AMaterialsMainTextureIsSampledAcrossTheMesh) {
    DesktopRig rig("Lit3D");
    rig.frames();
    // The ground's grid: lines darker than the cells between them, both in the material's tint.
    int darker = 0, lighter = 0;
    Rgb first = rig.at(onScreen({-3.0f, 0, -5.0f}));
    for (float x = -3.0f; x < 3.0f; x += 0.05f) {
        Rgb c = rig.at(onScreen({x, 0, -5.0f}));
        if (c.sum() + 12 < first.sum()) ++darker;
        if (c.sum() > first.sum() + 12) ++lighter;
    }
    EXPECT_GT(darker + lighter, 0) << "the ground shows no texture";
}

TEST(SceneRenderer, ASpriteIsDrawnWithItsTexturesTransparentCorners) {
    DesktopRig rig("Lit3D");
    rig.frames();
    Vec2 centre = onScreen({-2.6f, 3.2f, 1.0f});
    Rgb c = rig.at(centre);
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.g, 150);
    EXPECT_LT(c.b, 120);
    // A corner of the sprite's square is transparent: the sky shows there.
    Rgb corner = rig.at(onScreen({-2.6f + 0.15f, 3.2f + 0.15f, 1.0f}));
    EXPECT_GT(corner.b, corner.r);
}

TEST(SceneRenderer, WithoutACameraTheFrameIsBlack) {
    DesktopRig rig("Lit3D");
    rig.object("/Main Camera")->setActive(false);
    rig.frames();
    EXPECT_EQ(rig.at(320, 180).sum(), 0);
    EXPECT_EQ(rig.at(10, 10).sum(), 0);
}

TEST(SceneRenderer, TheBusyMissionSceneDrawsAfterCulling) {
    DesktopRig rig("Busy", 1280, 720);
    rig.frames();
    const int draws = rig.backend->sceneRenderer().lastDrawCount();
    EXPECT_GT(draws, 200);
    EXPECT_LT(draws, 700);
    // Turning the camera to the empty side leaves fewer to draw.
    rig.object("/Main Camera")->transform().setLocalEulerAngles({12, 180, 0});
    rig.frames();
    EXPECT_LT(rig.backend->sceneRenderer().lastDrawCount(), draws / 2);
}

TEST(SceneRenderer, AlikeModelsGoAsOneDrawYetEachKeepsItsPlaceAndColour) {
    DesktopRig rig("Lit3D");
    rig.object("/Lamp")->setActive(false);  // the same lights reach every cube
    rig.frames();
    const int draws = rig.backend->sceneRenderer().lastDrawCount();
    const int calls = rig.backend->sceneRenderer().lastBatchCount();
    // Three more cubes in a row above the red one, the middle one green.
    engine::GameObject* red = rig.object("/RedCube");
    auto* green = engine::Assets::create<engine::Material>("TestGreen");
    green->color = {0.1f, 0.8f, 0.1f, 1};
    const float xs[] = {-1.5f, 0, 1.5f};
    for (float x : xs) {
        engine::GameObject* copy = rig.world.instantiate(*red, {x, 3, 0}, engine::Quat::identity());
        copy->transform().setLocalScale({0.8f, 0.8f, 0.8f});
        if (x == 0) copy->getComponent<engine::MeshRenderer>()->setMaterial(green);
    }
    rig.frames();
    EXPECT_EQ(rig.backend->sceneRenderer().lastDrawCount(), draws + 3);
    EXPECT_EQ(rig.backend->sceneRenderer().lastBatchCount(), calls);
    for (float x : xs) {
        SCOPED_TRACE(x);
        Rgb c = rig.at(onScreen({x, 3, -0.4f}));  // each copy's front face
        EXPECT_TRUE(x == 0 ? greenish(c) : reddish(c)) << c.r << " " << c.g << " " << c.b;
    }
    Rgb between = rig.at(onScreen({0.75f, 3, -0.4f}));  // the sky shows between them
    EXPECT_GT(between.b, between.r) << between.r << " " << between.g << " " << between.b;
}

// The ground the camera stands over is drawn after what lies on it (its hidden area then costs less), and a mark
// laid on it at its very height still shows, as it did when the ground went first.
TEST(SceneRenderer, AMarkLyingExactlyOnTheGroundShowsOverIt) {
    DesktopRig rig("Lit3D");
    auto* red = engine::Assets::create<engine::Material>("TestMark");
    red->color = {0.9f, 0.1f, 0.1f, 1};
    engine::GameObject* mark = rig.world.instantiate(*rig.object("/Ground"), {0, 0, -3}, engine::Quat::identity());
    mark->transform().setLocalScale({0.15f, 1, 0.15f});
    mark->getComponent<engine::MeshRenderer>()->setMaterial(red);
    rig.frames();
    for (Vec3 p : {Vec3{0, 0, -3}, Vec3{-0.4f, 0, -2.6f}, Vec3{0.4f, 0, -3.4f}}) {
        Rgb c = rig.at(onScreen(p));
        EXPECT_TRUE(reddish(c)) << p.x << "," << p.z << ": " << c.r << " " << c.g << " " << c.b;
    }
}

TEST(SceneRenderer, ADistantRoundModelIsDrawnCoarserButStillWhereAndAsLargeAsItIs) {
    DesktopRig rig("Lit3D");
    engine::GlMeshCache cache;
    engine::Mesh* sphere = engine::Mesh::builtin(engine::PrimitiveType::Sphere);
    EXPECT_LT(cache.coarse(*sphere, 8).indexCount * 4, cache.get(*sphere).indexCount);
    EXPECT_EQ(cache.coarse(*engine::Mesh::builtin(engine::PrimitiveType::Cube), 8).indexCount,
              cache.get(*engine::Mesh::builtin(engine::PrimitiveType::Cube)).indexCount);
    // A mesh whose triangles were replaced is drawn as it is.
    auto* edited = engine::Assets::create<engine::Mesh>("EditedSphere");
    edited->generate(engine::PrimitiveType::Sphere);
    edited->indices.resize(edited->indices.size() / 2);
    EXPECT_EQ(cache.coarse(*edited, 8).indexCount, cache.get(*edited).indexCount);

    // A green ball far off: a few pixels across, its centre in its colour, its edge where it is.
    engine::GameObject* ball = rig.world.instantiate(*rig.object("/GreenSphere"), {0, 1, 60}, engine::Quat::identity());
    ball->transform().setLocalScale({3, 3, 3});
    rig.object("/Lamp")->setActive(false);
    rig.frames();
    Vec2 centre = onScreen({0, 1, 60});
    Rgb c = rig.at(centre);
    EXPECT_TRUE(greenish(c)) << c.r << " " << c.g << " " << c.b;
    const float radius = onScreen({1.5f, 1, 60}).x - centre.x;
    ASSERT_GT(radius, 3) << centre.x << " " << centre.y;
    EXPECT_TRUE(greenish(rig.at(centre.x + radius - 1.5f, centre.y)));
    EXPECT_FALSE(greenish(rig.at(centre.x + radius + 1.5f, centre.y)));
}

TEST(SceneRenderer, ASceneFileSetsItsSkyAmbientAndFog) {
    DesktopRig rig("");
    engine::ContentLoader loader(kContent);
    rig.world.buildList().add("Evening", [&](engine::Scene& s, std::string& e) {
        return loader.loadSceneText(s, R"({"objects": [
            {"name": "Camera", "components": [{"type": "Camera", "fields": {"clearFlags": "Skybox"}}]},
            {"name": "Settings", "components": [{"type": "SceneRenderSettings", "fields": {
                "skybox": {"material": "materials/Red.json"}, "ambientLight": "#336699", "fog": true,
                "fogColor": "#00ff00", "fogStartDistance": 5, "fogEndDistance": 50}}]}]})",
                                    "Evening.json", e);
    });
    ASSERT_TRUE(rig.world.loadNow(rig.world.buildList().indexOf("Evening"))) << rig.world.lastLoadError();
    ASSERT_NE(RenderSettings::skybox(), nullptr);
    EXPECT_NEAR(RenderSettings::ambientLight().g, 0.4f, 1e-3f);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 50);
    rig.frames();
    Rgb top = rig.at(320, 350);  // the sky takes the sky material's colour
    EXPECT_TRUE(reddish(top)) << top.r << " " << top.g << " " << top.b;
}

TEST(SceneRenderer, ALampWarmsWhatItsRangeReachesAndAnUnlitMaterialKeepsItsOwnColour) {
    DesktopRig rig("Lit3D");
    ASSERT_TRUE(rig.opened);
    rig.frames();
    // The orange lamp stands beside the sphere's front: its light adds red there.
    const Vec2 sphere = onScreen({-4, 1, 1.2f});
    const Rgb lampOn = rig.at(sphere);
    rig.object("/Lamp")->setActive(false);
    rig.frames();
    const Rgb lampOff = rig.at(sphere);
    ASSERT_TRUE(greenish(lampOff));
    EXPECT_GT(lampOn.r, lampOff.r + 15) << lampOn.r << " against " << lampOff.r;
    // Unlit: the material's colour as it is, neither sun nor ambient nor lamp on it.
    rig.object("/Lamp")->setActive(true);
    engine::Material* red = rig.object("/RedCube")->getComponent<engine::MeshRenderer>()->material();
    ASSERT_NE(red, nullptr);
    red->shader = "Unlit/Color";
    rig.frames();
    for (Vec3 p : {Vec3{0, 1, -1}, Vec3{0, 2, 0}}) {
        const Rgb c = rig.at(onScreen(p));
        EXPECT_NEAR(c.r, red->color.r * 255, 1.5);
        EXPECT_NEAR(c.g, red->color.g * 255, 1.5);
        EXPECT_NEAR(c.b, red->color.b * 255, 1.5);
    }
}

TEST(SceneRenderer, TheProgramsAScenesModelsNeedAreBuiltBeforeItsFirstFrameNotWhenAModelFirstNeedsOne) {
    DesktopRig rig("Lit3D");
    ASSERT_TRUE(rig.opened);
    rig.frames();
    const int built = rig.backend->sceneRenderer().programsBuilt();
    // The red cube walks into the lamp's light, then beyond where the fog starts: new kinds of draw for it.
    RenderSettings::setFog(true);
    RenderSettings::setFogDistances(20, 60);
    engine::GameObject* cube = rig.object("/RedCube");
    for (Vec3 at : {Vec3{-4, 1, 1.5f}, Vec3{0, 1, 40}, Vec3{-3, 1, 45}}) {
        cube->transform().setPosition(at);
        rig.frames();
    }
    EXPECT_EQ(rig.backend->sceneRenderer().programsBuilt(), built);
    RenderSettings::reset();
}
