/*
 * Computes a camera's sky and fog colours and draws the sky as a grid covering the screen. init
 * must succeed before draw; skyFor and fogFor are static and need no GL objects of this class.
 * Both take their colours from zenithOf and horizonOf, so the default fog of a skybox camera
 * matches the horizon that is drawn.
 */
#include "platform/backends/desktop/SkyAndFog.h"

#include <algorithm>
#include <vector>

#include "ShaderSources.h"
#include "platform/backends/desktop/GlTextureCache.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderSettings.h"

namespace engine {

namespace {
// Cells along each side of the grid. init and draw both use it, so the vertex count drawn matches
// the buffer: 16 * 16 * 6 = 1536.
constexpr int kSkyCells = 16;

Color mixColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color zenithOf(const Camera& cam) {
    Material* skyMat = RenderSettings::skybox();
    Color zenith = skyMat ? skyMat->color : cam.backgroundColor;
    zenith.a = 1;
    return zenith;
}

// Goes 45% of the way to white: a channel of 0.2 becomes 0.2 + 0.8 * 0.45 = 0.56.
Color horizonOf(Color zenith) { return mixColor(zenith, Color::white(), 0.45f); }
}  // namespace

SkyAndFog::~SkyAndFog() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool SkyAndFog::init(std::string& error) {
    if (!gradient_.build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!panorama_.build(shaders::kSkyVertex, shaders::kPanoramaFragment, error)) return false;
    std::vector<float> grid;
    for (int j = 0; j < kSkyCells; ++j)
        for (int i = 0; i < kSkyCells; ++i) {
            // Cells span -1 to 1 in steps of 0.125, with two triangles each.
            float x0 = -1 + 2.0f * i / kSkyCells, x1 = -1 + 2.0f * (i + 1) / kSkyCells;
            float y0 = -1 + 2.0f * j / kSkyCells, y1 = -1 + 2.0f * (j + 1) / kSkyCells;
            grid.insert(grid.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
        }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The vertex array records vbo_ here, so draw only has to bind vao_.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

SkyView SkyAndFog::skyFor(const Camera& cam, Quat rotation, float tanX, float tanY, GlTextureCache& textures) {
    SkyView sky;
    Material* skyMat = RenderSettings::skybox();
    Texture* pano = skyMat ? skyMat->mainTexture.get() : nullptr;
    sky.panorama = pano != nullptr;
    sky.texture = textures.get(pano);
    // The half extents are already in right and up, so forward plus or minus both gives the rays
    // through the screen's corners.
    sky.right = rotation * Vec3{tanX, 0, 0};
    sky.up = rotation * Vec3{0, tanY, 0};
    sky.forward = rotation * Vec3{0, 0, 1};
    sky.zenith = zenithOf(cam);
    sky.horizon = horizonOf(sky.zenith);
    sky.ground = mixColor(sky.zenith, Color{0.25f, 0.24f, 0.22f, 1}, 0.7f);
    return sky;
}

Fog SkyAndFog::fogFor(const Camera& cam, float farPlane, float farPlaneScale, bool fogOn) {
    Fog fog;
    fog.color = cam.clearFlags == CameraClearFlags::Skybox ? horizonOf(zenithOf(cam)) : cam.backgroundColor;
    // By default a far plane of 100 fades from 70 to 98, fully fogged just before the models are
    // cut off.
    fog.start = farPlane * 0.7f;
    fog.end = farPlane * 0.98f;
    if (RenderSettings::fog()) {
        fog.color = RenderSettings::fogColor();
        fog.start = RenderSettings::fogStartDistance();
        fog.end = RenderSettings::fogEndDistance();
    }
    if (farPlaneScale < 1.0f) {
        // The nearer far plane: the fog still hides where the world stops.
        fog.end = std::min(fog.end, farPlane * 0.98f);
        // The start moves in with the end to keep a gradual fade. For a far plane shortened to 50,
        // scene fog from 40 to 200 becomes 34.3 to 49.
        fog.start = std::min(fog.start, fog.end * 0.7f);
    }
    // An end no greater than the start is how Fog says there is none.
    if (!fogOn) fog.start = fog.end = 0;
    return fog;
}

void SkyAndFog::draw(const SkyView& sky) {
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the far plane, the same depth as a cleared buffer, so a strict less-than
    // test would reject it. Draw it after the clear; depth writing is still off on return.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    GlProgram& p = sky.panorama ? panorama_ : gradient_;
    p.use();
    glUniform3f(p.uniform("uRight"), sky.right.x, sky.right.y, sky.right.z);
    glUniform3f(p.uniform("uUp"), sky.up.x, sky.up.y, sky.up.z);
    glUniform3f(p.uniform("uForward"), sky.forward.x, sky.forward.y, sky.forward.z);
    glUniform3f(p.uniform("uZenith"), sky.zenith.r, sky.zenith.g, sky.zenith.b);
    glUniform3f(p.uniform("uHorizon"), sky.horizon.r, sky.horizon.g, sky.horizon.b);
    glUniform3f(p.uniform("uGround"), sky.ground.r, sky.ground.g, sky.ground.b);
    glUniform3f(p.uniform("uTint"), sky.zenith.r, sky.zenith.g, sky.zenith.b);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sky.texture);
    glUniform1i(p.uniform("uTex"), 0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, kSkyCells * kSkyCells * 6);
    glBindVertexArray(0);
}

}  // namespace engine
