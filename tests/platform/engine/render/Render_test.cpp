// Render data: primitive meshes, materials, sprites, cameras, the sky.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/core/Asset.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/SceneRenderSettings.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Checks the data that rendering reads, without drawing: mesh geometry, texture slots, sprite
// rectangles, camera projection and the sky, ambient and fog settings. Objects are created in the
// fixture's world, while assets come from static factories. Built-in meshes, the main camera and
// RenderSettings are reached through static calls, so the tests that start by expecting no camera
// or no skybox rely on none being left over from an earlier test.
class RenderTest : public uitest::UiWorld {};

// Runs the same geometry check on each shared built-in mesh and on two coarser copies generated
// from it, then compares their triangle counts.
TEST_F(RenderTest, PrimitiveMeshesHaveTheirSizesAndOutwardFacingTriangles) {
    struct Case {
        PrimitiveType kind;
        Vec3 lo, hi;
        bool closed;  // every triangle faces away from the centre
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, false},
        {PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    };
    // A failed ASSERT inside this lambda leaves only the lambda, so the loop below still goes on
    // to the next mesh.
    auto check = [](const Mesh* m, const Case& c) {
        // An empty mesh would otherwise pass the loops below without checking anything.
        ASSERT_GT(m->triangleCount(), 0u);
        EXPECT_EQ(m->indices.size() % 3, 0u);
        EXPECT_EQ(m->normals.size(), m->vertexCount());
        EXPECT_EQ(m->uvs.size(), m->vertexCount());
        Vec3 lo = m->boundsMin(), hi = m->boundsMax();
        EXPECT_NEAR(lo.x, c.lo.x, 1e-4f);
        EXPECT_NEAR(lo.y, c.lo.y, 1e-4f);
        EXPECT_NEAR(lo.z, c.lo.z, 1e-4f);
        EXPECT_NEAR(hi.x, c.hi.x, 1e-4f);
        EXPECT_NEAR(hi.y, c.hi.y, 1e-4f);
        EXPECT_NEAR(hi.z, c.hi.z, 1e-4f);
        for (Vec3 n : m->normals) EXPECT_NEAR(n.length(), 1.0f, 1e-4f);
        int wrong = 0;
        for (std::size_t t = 0; t < m->triangleCount(); ++t) {
            std::uint32_t i0 = m->indices[3 * t], i1 = m->indices[3 * t + 1], i2 = m->indices[3 * t + 2];
            // Must stop here on a bad index, because the next line uses all three to read
            // positions.
            ASSERT_LT(std::max({i0, i1, i2}), m->vertexCount());
            Vec3 a = m->positions[i0], b = m->positions[i1], cc = m->positions[i2];
            // The winding order decides which way this cross product points. A triangle with no
            // area gives a zero vector, which the <= 0 tests below count as wrong.
            Vec3 face = cross(b - a, cc - a);
            // Closed shapes are centred on the origin, so a triangle's centroid points outward.
            // Plane and Quad pass through the origin, where the centroid lies in the surface and
            // its dot product with the face would be 0, so their stored normal is used instead.
            Vec3 out = c.closed ? (a + b + cc) / 3.0f : m->normals[i0];
            wrong += dot(face, out) <= 0;
            // The winding must also agree with the stored normals; a triangle failing both tests
            // adds two to the count.
            wrong += dot(face, m->normals[i0] + m->normals[i1] + m->normals[i2]) <= 0;
        }
        // One check on the total gives a single failure instead of one for each bad triangle.
        EXPECT_EQ(wrong, 0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Mesh::primitiveName(c.kind));
        Mesh* m = Mesh::builtin(c.kind);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name(), Mesh::primitiveName(c.kind));
        EXPECT_EQ(Mesh::builtin(c.kind), m);  // shared
        check(m, c);
        // Coarser copies (distant models) keep the size and the outward faces, with fewer triangles for the
        // round ones.
        for (int segments : {8, 12}) {
            SCOPED_TRACE(segments);
            Mesh coarse;
            coarse.generate(c.kind, segments);
            EXPECT_EQ(coarse.primitive(), c.kind);
            check(&coarse, c);
            const bool round =
                c.kind == PrimitiveType::Sphere || c.kind == PrimitiveType::Capsule || c.kind == PrimitiveType::Cylinder;
            // Segments matter only to the round shapes, which must drop to half the triangles or
            // fewer; the others keep the same count at 8 and at 12.
            if (round)
                EXPECT_LE(coarse.triangleCount() * 2, m->triangleCount());
            else
                EXPECT_EQ(coarse.triangleCount(), m->triangleCount());
        }
    }
    // The quad's front faces -z, towards a camera that looks along +z.
    EXPECT_EQ(Mesh::builtin(PrimitiveType::Quad)->normals[0], (Vec3{0, 0, -1}));
    EXPECT_EQ(Mesh::builtin(PrimitiveType::Plane)->triangleCount(), 200u);
}

TEST_F(RenderTest, AMeshAssetMadeFromASceneFieldGeneratesItsPrimitive) {
    auto* m = Assets::create<Mesh>("FromScene");
    // Plays the part of a scene reader: it sets the one enum field called "primitive" through the
    // reference it is handed and leaves other enums alone.
    struct Writer : FieldVisitorBase {
        void visitEnum(std::string_view name, int& v, const EnumInfo& info) override {
            if (name == "primitive") v = *info.valueOf("Cube");
        }
    } w;
    m->visitFields(w);
    // No call to generate is made here, so setting the field through visitFields has to be enough
    // to produce the geometry.
    EXPECT_EQ(m->primitive(), PrimitiveType::Cube);
    EXPECT_EQ(m->vertexCount(), 24u);
}

TEST_F(RenderTest, MaterialsKeepTheirMainAndNamedTextures) {
    auto* mat = Assets::create<Material>("Robot");
    auto* skin = Texture::createSolid("Skin", 2, 2, Color{1, 0, 0, 1});
    auto* glow = Texture::createSolid("Glow", 1, 1, Color::white());
    auto* dark = Texture::createSolid("Dark", 1, 1, Color::black());
    // "_MainTex" is stored in mainTexture and not in the named list, which is why the list below
    // has one entry.
    mat->setTexture("_MainTex", skin);
    mat->setTexture("_Illum", glow);
    // Setting a name again replaces its texture instead of adding a second entry.
    mat->setTexture("_Illum", dark);
    EXPECT_EQ(mat->mainTexture.get(), skin);
    EXPECT_EQ(mat->getTexture("_Illum"), dark);
    EXPECT_EQ(mat->textures.size(), 1u);
    EXPECT_EQ(mat->getTexture("_Other"), nullptr);
    EXPECT_FALSE(mat->hasTexture("_Other"));
    EXPECT_EQ(mat->shader, "Standard");
    mat->shader = "Sprites/Default";
    // 2 * 2 pixels at four bytes each make 16; the red channel 1 is stored as 255.
    EXPECT_EQ(skin->image().pixels.size(), 16u);
    EXPECT_EQ(skin->image().pixels[0], 255);
    EXPECT_EQ(skin->image().pixels[1], 0);

    auto* go = world.createObject("Model");
    go->addComponent<MeshFilter>()->mesh = Mesh::builtin(PrimitiveType::Quad);
    auto* r = go->addComponent<MeshRenderer>();
    EXPECT_EQ(r->material(), nullptr);
    r->setMaterial(mat);
    EXPECT_EQ(r->material(), mat);
    Assets::destroy(mat);
    EXPECT_EQ(r->material(), nullptr);  // the handle reads as absent
}

TEST_F(RenderTest, ASpriteFromAWholeTextureIsCentredAndSizedByPixelsPerUnit) {
    auto* icon = Texture::createSolid("icon", 256, 128, Color::white());
    Sprite* s = Sprite::createWhole(icon, 128);
    EXPECT_EQ(s->rect, (Rect{0, 0, 256, 128}));
    EXPECT_EQ(s->pivot, (Vec2{0.5f, 0.5f}));
    // 256 / 128 = 2 units wide and 128 / 128 = 1 unit high.
    EXPECT_EQ(s->worldSize(), (Vec2{2, 1}));
    EXPECT_EQ(s->uvRect(), (Rect{0, 0, 1, 1}));
    Sprite* part = Sprite::create(icon, {64, 0, 64, 64});
    // Pixels are divided by the texture size: 64 / 256 = 0.25 across and 64 / 128 = 0.5 up.
    EXPECT_EQ(part->uvRect(), (Rect{0.25f, 0, 0.25f, 0.5f}));

    // A 2 by 2 image needs 16 bytes, so 3 are refused and the texture keeps its former image.
    Image wrong;
    wrong.width = 2;
    wrong.height = 2;
    wrong.pixels.resize(3);
    EXPECT_FALSE(icon->setImage(wrong));
    EXPECT_EQ(icon->width(), 256);

    auto* sr = world.createObject("Icon")->addComponent<SpriteRenderer>();
    sr->sprite = s;
    EXPECT_EQ(sr->sprite->texture.get(), icon);
}

TEST_F(RenderTest, CameraRaysAndScreenPointsAgree) {
    auto* go = world.createObject("Cam");
    go->transform().setPosition({1, 2, 3});
    go->transform().setRotation(Quat::euler(0, 90, 0));  // looking along +x
    auto* cam = go->addComponent<Camera>();
    Ray centre = cam->screenPointToRay({Screen::width() / 2.0f, Screen::height() / 2.0f});
    EXPECT_NEAR(centre.direction.x, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.origin.x, 1.3f, 1e-5f);  // on the near plane
    Vec3 p{11, 4, 2};
    Vec3 s = cam->worldToScreenPoint(p);
    // z is the distance along the view direction only: 11 - 1 = 10, whatever the sideways and
    // vertical offsets.
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    // Depth is dropped on the way back, so the test asks only that the ray points at p, not that
    // it starts there.
    Ray back = cam->screenPointToRay({s.x, s.y});
    Vec3 toP = (p - back.origin).normalized();
    EXPECT_NEAR(dot(toP, back.direction), 1.0f, 1e-5f);
    // The top edge of the screen is half the field of view above the centre.
    Ray top = cam->screenPointToRay({Screen::width() / 2.0f, static_cast<float>(Screen::height())});
    // The acos of two unit directions gives the angle between them; 30 degrees here means a
    // default vertical field of view of 60.
    EXPECT_NEAR(std::acos(dot(top.direction, centre.direction)) * 180.0f / 3.14159265f, 30.0f, 1e-3f);
}

TEST_F(RenderTest, TheMainCameraIsTheTaggedOneElseTheDeepestLiveOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* a = world.createObject("A")->addComponent<Camera>();
    auto* b = world.createObject("B")->addComponent<Camera>();
    b->depth = 2;
    EXPECT_EQ(Camera::main(), b);
    auto* tagged = world.createObject("Tagged");
    tagged->setTag("MainCamera");
    auto* c = tagged->addComponent<Camera>();
    // The lowest depth of the three shows that the tag wins over depth.
    c->depth = -1;
    EXPECT_EQ(Camera::main(), c);
    // Both ways of switching off are covered, the whole object and the component alone; each takes
    // its camera out of the choice and out of allCameras.
    tagged->setActive(false);
    b->setEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    auto order = Camera::allCameras();
    ASSERT_EQ(order.size(), 1u);
}

TEST_F(RenderTest, TheSkyMaterialIsASettingThatForgetsDestroyedMaterials) {
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    auto* day = Assets::create<Material>("Day");
    RenderSettings::setSkybox(day);
    EXPECT_EQ(RenderSettings::skybox(), day);
    // The setting does not keep the material alive or go on pointing at it: once destroyed, it
    // reads as null.
    Assets::destroy(day);
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    auto* light = world.createObject("Sun")->addComponent<Light>();
    EXPECT_EQ(light->type, LightType::Directional);
    light->setEnabled(false);  // switching a light off
    EXPECT_FALSE(light->isActiveAndEnabled());
}

}  // namespace

namespace {
TEST_F(RenderTest, SceneRenderSettingsHandTheirSkyAmbientAndFogToTheRendererWhenTheyWake) {
    auto* evening = Assets::create<Material>("Evening");
    GameObject* go = world.createObject("Settings");
    // Deactivated before the component is added, so it cannot wake until its fields are filled in;
    // waking is what copies them to RenderSettings.
    go->setActive(false);
    auto* s = go->addComponent<SceneRenderSettings>();
    s->skybox = Ref<Material>(evening);
    s->ambientLight = {0.2f, 0.4f, 0.6f, 1};
    s->fog = true;
    s->fogColor = {1, 0, 0, 1};
    s->fogStartDistance = 5;
    s->fogEndDistance = 50;
    EXPECT_EQ(RenderSettings::skybox(), nullptr);  // not before it wakes
    go->setActive(true);
    EXPECT_EQ(RenderSettings::skybox(), evening);
    EXPECT_NEAR(RenderSettings::ambientLight().g, 0.4f, 1e-5f);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_NEAR(RenderSettings::fogColor().r, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 5);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 50);
}
}  // namespace
