#include "platform/backends/desktop/SceneRenderer.h"

#include "platform/backends/desktop/FrameSignature.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace {

constexpr int kMaxDirectional = 2;
constexpr int kMaxPoint = 8;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Light and fog are worked out per vertex: the rasteriser is software, and a fragment that only samples and
// multiplies keeps a mission at full frame rate. Faceted shading takes one vertex's light for the whole
// triangle (flat interpolation), which is what gives primitive models their low-poly look.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: models of one mesh and material go to the rasteriser in one draw.
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMat;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec4 uUvRect;
uniform int uMode;  // 0 lit and faceted, 1 lit and smooth, 2 unlit
uniform vec3 uCamPos;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uDirCount;
uniform vec3 uDirDir[2];
uniform vec3 uDirColor[2];
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
uniform vec2 uFogRange;
flat out vec4 vColor;
flat out vec3 vLightFlat;
out vec3 vLight;
out vec3 vPoints;
out float vFog;
out vec2 vUv;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vColor = iColor;
    vec3 light = vec3(1.0);
    vec3 points = vec3(0.0);
    if (uMode != 2) {
        vec3 n = normalize(iNormalMat * aNormal);
        light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        for (int i = 0; i < uDirCount; ++i) light += uDirColor[i] * max(dot(n, -uDirDir[i]), 0.0);
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPos[i].xyz - w.xyz;
            float dist = length(d);
            float a = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
            points += uPointColor[i] * (a * a) * max(dot(n, d / max(dist, 1e-4)), 0.0);
        }
    }
    // Facets come from the sun and the sky; a lamp's pool of light stays round.
    vLightFlat = light;
    vLight = light;
    vPoints = points;
    vFog = uFogRange.y > uFogRange.x
               ? clamp((uFogRange.y - length(uCamPos - w.xyz)) / (uFogRange.y - uFogRange.x), 0.0, 1.0)
               : 1.0;
    vUv = uUvRect.xy + aUv * uUvRect.zw;
    gl_Position = uViewProj * w;
}
)";

// One program per kind of draw, the kind's terms chosen at compile time (see Variant), so a fragment does only
// what its material needs: on a software rasteriser every term left out is work saved on every pixel.
const char* kLitFragment = R"(
flat in vec4 vColor;
#if defined(FACETED)
flat in vec3 vLightFlat;
#elif defined(SMOOTH)
in vec3 vLight;
#endif
#ifdef POINTS
in vec3 vPoints;
#endif
#ifdef FOG
in float vFog;
uniform vec3 uFogColor;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
out vec4 oColor;
void main() {
#ifdef TEXTURED
    vec4 albedo = vColor * texture(uTex, vUv);
#else
    vec4 albedo = vColor;
#endif
#if defined(FACETED)
    vec3 light = vLightFlat;
#elif defined(SMOOTH)
    vec3 light = vLight;
#else
    vec3 light = vec3(1.0);
#endif
#ifdef POINTS
    light += vPoints;
#endif
    vec3 col = albedo.rgb * light;
#ifdef FOG
    col = mix(uFogColor, col, vFog);
#endif
    oColor = vec4(col, albedo.a);
}
)";

// The sky's gradient is worked out at the points of a coarse grid over the screen and blended between them:
// the same picture as per pixel for a gradient this smooth, at a fraction of the cost.
const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec3 vColor;
out vec3 vDir;
void main() {
    vec3 dir = normalize(uForward + uRight * aNdc.x + uUp * aNdc.y);
    vDir = dir;
    if (dir.y >= 0.0)
        vColor = mix(uHorizon, uZenith, pow(dir.y, 0.55));
    else
        vColor = mix(uHorizon, uGround, pow(-dir.y, 0.35));
    gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

// A sky material's main texture, as a panorama around the camera.
const char* kPanoramaFragment = R"(#version 330 core
in vec3 vDir;
uniform sampler2D uTex;
uniform vec3 uTint;
out vec4 oColor;
void main() {
    vec3 dir = normalize(vDir);
    float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
    float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.14159265 + 0.5;
    oColor = vec4(texture(uTex, vec2(u, v)).rgb * uTint, 1.0);
}
)";

constexpr int kSkyCells = 16;
constexpr int kDiscSides = 16;

const char* kDiscVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vPos;
void main() {
    vPos = aPos;
    gl_Position = uViewProj * uModel * vec4(aPos.x, 0.0, aPos.y, 1.0);
}
)";

const char* kDiscFragment = R"(#version 330 core
in vec2 vPos;
uniform float uStrength;
out vec4 oColor;
void main() {
    float r2 = dot(vPos, vPos);
    float t = clamp(1.0 - r2, 0.0, 1.0);
    float a = uStrength * t * sqrt(t);  // t to the power 1.5, without the exp and log a pow costs
    oColor = vec4(0.0, 0.0, 0.0, a);
}
)";

Color mixColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Level of detail for the round primitives: the fewest facets around whose outline stays within
// kOutlineError pixels of the true circle at the model's size on screen (the full 24 facets do so up to
// about 90 pixels' radius). 0: keep the mesh as it is.
constexpr float kOutlineError = 0.75f;
int segmentsFor(float pixelRadius, bool inFront) {
    if (!inFront) return 0;
    for (int n : {6, 8, 12, 16})
        if (pixelRadius * (1.0f - std::cos(3.14159265f / static_cast<float>(n))) <= kOutlineError) return n;
    return 0;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

float maxScale(const gl::Mat4& m) {
    float best = 0;
    for (int c = 0; c < 3; ++c) {
        float l = std::sqrt(m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
        best = std::max(best, l);
    }
    return best;
}

}  // namespace

struct SceneRenderer::FrameLights {
    int dirCount = 0;
    float dirDir[kMaxDirectional * 3] = {};
    float dirColor[kMaxDirectional * 3] = {};
    std::vector<Light*> points;
};

struct SceneRenderer::Draw {
    GlMeshCache::Buffers buffers;
    gl::Mat4 model;
    Color color;
    GLuint texture = 0;
    bool textured = false;
    int mode = 0;
    bool cull = true;
    float uvRect[4] = {0, 0, 1, 1};
    float distance = 0;
    int sortingOrder = 0;
    Vec3 centre;  // world bounding sphere
    float radius = 0;
    unsigned lightMask = 0;  // the point lights that reach it
    bool fogged = true;      // some of it lies beyond where the fog starts
    int variant = 0;         // its program: SceneRenderer::variantOf

    // Draws that can go to the rasteriser as instances of one draw call.
    bool sameBatch(const Draw& o) const {
        return buffers.vao == o.buffers.vao && buffers.indexCount == o.buffers.indexCount && variant == o.variant &&
               texture == o.texture && mode == o.mode && cull == o.cull && lightMask == o.lightMask &&
               std::equal(uvRect, uvRect + 4, o.uvRect);
    }
};

struct SceneRenderer::Instance {
    float model[16];
    float normal[9];
    float color[4];
};

struct SceneRenderer::Variant {
    GlProgram program;
    bool failed = false;
    long long pass = -1;  // the camera pass its camera uniforms were set for
    GLint mode = -1, uv = -1, pointCount = -1, pointPos = -1, pointColor = -1;
    unsigned lightMask = 0;  // the point lights last given to it
};

struct SceneRenderer::Disc {
    Vec3 at;
    float radius;
    float strength;
};

// One camera's share of the frame, gathered by prepare() and drawn by draw().
struct SceneRenderer::Pass {
    CameraClearFlags flags = CameraClearFlags::SolidColor;
    Color clearColor;
    gl::Mat4 viewProj;
    Vec3 camPos;
    Color ambient;
    Color fogColor;
    float fogStart = 0, fogEnd = 0;
    int pointCount = 0;
    float pointPos[kMaxPoint * 4] = {};
    float pointCol[kMaxPoint * 3] = {};
    bool sky = false, panorama = false;
    GLuint skyTexture = 0;
    Vec3 skyRight, skyUp, skyForward;
    Color zenith, horizon, ground;
    std::vector<Draw> opaque, transparent;
    std::vector<Batch> opaqueBatches, transparentBatches;
    std::vector<Disc> discs;
};

// Bit 0 textured, bits 1-2 the mode (faceted, smooth, unlit), bit 3 lamps, bit 4 fog.
int SceneRenderer::variantOf(bool textured, int mode, bool lamps, bool fog) {
    return (textured ? 1 : 0) | (mode << 1) | (lamps ? 8 : 0) | (fog ? 16 : 0);
}

SceneRenderer::Variant* SceneRenderer::variant(int key) {
    std::unique_ptr<Variant>& v = variants_.at(static_cast<std::size_t>(key));
    if (!v) {
        v = std::make_unique<Variant>();
        ++programsBuilt_;
        std::string defines = "#version 330 core\n";
        if (key & 1) defines += "#define TEXTURED 1\n";
        const int mode = (key >> 1) & 3;
        defines += mode == 0 ? "#define FACETED 1\n" : mode == 1 ? "#define SMOOTH 1\n" : "#define UNLIT 1\n";
        if (key & 8) defines += "#define POINTS 1\n";
        if (key & 16) defines += "#define FOG 1\n";
        std::string error;
        if (!v->program.build(kLitVertex, (defines + kLitFragment).c_str(), error)) {
            Log::error("Scene shader variant " + std::to_string(key) + " does not build: " + error);
            v->failed = true;
        } else {
            GlProgram& p = v->program;
            v->mode = p.uniform("uMode");
            v->uv = p.uniform("uUvRect");
            v->pointCount = p.uniform("uPointCount");
            v->pointPos = p.uniform("uPointPos");
            v->pointColor = p.uniform("uPointColor");
        }
    }
    return v->failed ? nullptr : v.get();
}

SceneRenderer::SceneRenderer() : lights_(std::make_unique<FrameLights>()) {}

SceneRenderer::~SceneRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (skyVbo_) glDeleteBuffers(1, &skyVbo_);
    if (discVbo_) glDeleteBuffers(1, &discVbo_);
    if (discVao_) glDeleteVertexArrays(1, &discVao_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool SceneRenderer::init(GlTextureCache& textures, std::string& error) {
    textures_ = &textures;
    // The rest of the variants are built when a frame first needs them; these two every mission does.
    for (int key : {variantOf(false, 0, false, false), variantOf(true, 2, false, true)})
        if (!variant(key)) {
            error = "the scene shaders do not build";
            return false;
        }
    if (!sky_.build(kSkyVertex, kSkyFragment, error)) return false;
    if (!panorama_.build(kSkyVertex, kPanoramaFragment, error)) return false;
    if (!disc_.build(kDiscVertex, kDiscFragment, error)) return false;
    std::vector<float> grid;
    for (int j = 0; j < kSkyCells; ++j)
        for (int i = 0; i < kSkyCells; ++i) {
            float x0 = -1 + 2.0f * i / kSkyCells, x1 = -1 + 2.0f * (i + 1) / kSkyCells;
            float y0 = -1 + 2.0f * j / kSkyCells, y1 = -1 + 2.0f * (j + 1) / kSkyCells;
            grid.insert(grid.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
        }
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(emptyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    // The disc's outline: a polygon round the unit circle rather than the square, whose corners (a fifth of its
    // area) are all fully transparent fragments.
    std::vector<float> outline;
    const float reach = 1.0f / std::cos(3.14159265f / kDiscSides);
    for (int i = 0; i < kDiscSides; ++i) {
        const float a0 = 6.2831853f * i / kDiscSides, a1 = 6.2831853f * (i + 1) / kDiscSides;
        outline.insert(outline.end(), {0, 0, reach * std::cos(a0), reach * std::sin(a0), reach * std::cos(a1), reach * std::sin(a1)});
    }
    glGenVertexArrays(1, &discVao_);
    glGenBuffers(1, &discVbo_);
    glBindVertexArray(discVao_);
    glBindBuffer(GL_ARRAY_BUFFER, discVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(outline.size() * sizeof(float)), outline.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::prepare(World& world, int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    passCount_ = 0;
    instances_.clear();
    const unsigned long long uploadsBefore = meshes_.uploads() + textures_->uploads();
    std::vector<Camera*>& cameras = cameras_;
    Camera::allCameras(world, cameras);
    FrameLights& lights = *lights_;
    lights.dirCount = 0;
    lights.points.clear();
    if (!cameras.empty()) {
        struct Directional {
            Vec3 dir;
            Color color;
            float strength;
        };
        std::vector<Directional> dirs;
        for (Light* l : world.findObjectsOfType<Light>()) {
            if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
            if (l->type == LightType::Directional) {
                Color c = l->color;
                dirs.push_back({l->transform().forward().normalized(),
                                {c.r * l->intensity, c.g * l->intensity, c.b * l->intensity, 1},
                                l->intensity * (c.r + c.g + c.b)});
            } else {
                lights.points.push_back(l);
            }
        }
        std::stable_sort(dirs.begin(), dirs.end(),
                         [](const Directional& a, const Directional& b) { return a.strength > b.strength; });
        lights.dirCount = std::min<int>(kMaxDirectional, static_cast<int>(dirs.size()));
        for (int i = 0; i < lights.dirCount; ++i) {
            lights.dirDir[i * 3] = dirs[i].dir.x;
            lights.dirDir[i * 3 + 1] = dirs[i].dir.y;
            lights.dirDir[i * 3 + 2] = dirs[i].dir.z;
            lights.dirColor[i * 3] = dirs[i].color.r;
            lights.dirColor[i * 3 + 1] = dirs[i].color.g;
            lights.dirColor[i * 3 + 2] = dirs[i].color.b;
        }
    }
    bool first = true;
    for (Camera* cam : cameras) {
        if (passCount_ == passes_.size()) passes_.push_back(std::make_unique<Pass>());
        Pass& pass = *passes_[passCount_++];
        pass.flags = cam->clearFlags;
        // The first camera always starts from a cleared frame: the last frame's pixels are no background.
        if (first && (pass.flags == CameraClearFlags::Depth || pass.flags == CameraClearFlags::Nothing))
            pass.flags = CameraClearFlags::SolidColor;
        pass.clearColor = cam->backgroundColor;
        gatherCamera(world, *cam, pass);
        first = false;
    }
    if (++frames_ % 300 == 0) {
        meshes_.prune();
        textures_->prune();
    }

    // What the frame will show, as one number: the same number, the same pixels.
    FrameSignature sig;
    sig.value(width_);
    sig.value(height_);
    sig.value(passCount_);
    sig.value(meshes_.uploads() + textures_->uploads() - uploadsBefore);
    sig.value(quality_.contactShadows);
    sig.value(lights.dirCount);
    sig.bytes(lights.dirDir, sizeof lights.dirDir);
    sig.bytes(lights.dirColor, sizeof lights.dirColor);
    sig.bytes(instances_.data(), instances_.size() * sizeof(Instance));
    for (std::size_t i = 0; i < passCount_; ++i) {
        const Pass& p = *passes_[i];
        sig.value(p.flags);
        sig.color(p.clearColor);
        sig.bytes(p.viewProj.m, sizeof p.viewProj.m);
        sig.vec(p.camPos);
        sig.color(p.ambient);
        sig.color(p.fogColor);
        sig.value(p.fogStart);
        sig.value(p.fogEnd);
        sig.value(p.pointCount);
        sig.bytes(p.pointPos, sizeof p.pointPos);
        sig.bytes(p.pointCol, sizeof p.pointCol);
        sig.value(p.sky);
        if (p.sky) {
            sig.value(p.skyTexture);
            sig.vec(p.skyRight);
            sig.vec(p.skyUp);
            sig.vec(p.skyForward);
            sig.color(p.zenith);
            sig.color(p.horizon);
            sig.color(p.ground);
        }
        auto batches = [&](const std::vector<Draw>& draws, const std::vector<Batch>& list) {
            sig.value(list.size());
            for (const Batch& b : list) {
                const Draw& d = draws[b.first];
                sig.value(d.buffers.vao);
                sig.value(d.buffers.indexCount);
                sig.value(d.variant);
                sig.value(d.texture);
                sig.value(d.mode);
                sig.value(d.cull);
                sig.value(d.lightMask);
                sig.bytes(d.uvRect, sizeof d.uvRect);
                sig.value(b.firstInstance);
                sig.value(b.count);
            }
        };
        batches(p.opaque, p.opaqueBatches);
        batches(p.transparent, p.transparentBatches);
        sig.value(p.discs.size());
        for (const Disc& d : p.discs) {
            sig.vec(d.at);
            sig.value(d.radius);
            sig.value(d.strength);
        }
    }
    signature_ = sig.value();
}

void SceneRenderer::draw() {
    lastDraws_ = 0;
    lastBatches_ = 0;
    glViewport(0, 0, width_, height_);
    if (passCount_ == 0) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // One upload of every instance the frame draws; batches are runs of it.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);
    for (std::size_t i = 0; i < passCount_; ++i) {
        const Pass& pass = *passes_[i];
        glDepthMask(GL_TRUE);
        if (pass.flags == CameraClearFlags::SolidColor) {
            glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (pass.flags == CameraClearFlags::Skybox || pass.flags == CameraClearFlags::Depth) {
            // The sky covers every pixel: clearing the colour first would only write the frame twice.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        drawPass(pass);
    }
}

void SceneRenderer::render(World& world, int width, int height) {
    prepare(world, width, height);
    draw();
}

void SceneRenderer::precompile(World& world) {
    // The variants a model may need by its material: lamps and fog depend on where it stands, so both ways.
    bool seen[3][2] = {};
    for (MeshRenderer* mr : world.findObjectsOfType<MeshRenderer>()) {
        Material* m = mr->material();
        const std::string shader = m ? m->shader : std::string();
        const int mode = shader.rfind("Unlit", 0) == 0 ? 2 : contains(shader, "Smooth") ? 1 : 0;
        seen[mode][m && m->mainTexture ? 1 : 0] = true;
    }
    if (!world.findObjectsOfType<SpriteRenderer>().empty()) seen[2][1] = true;
    const bool lamps = !world.findObjectsOfType<Light>().empty();
    for (int mode = 0; mode < 3; ++mode)
        for (int textured = 0; textured < 2; ++textured) {
            if (!seen[mode][textured]) continue;
            for (int lamp = 0; lamp < (lamps && mode != 2 ? 2 : 1); ++lamp)
                for (int fog = 0; fog < 2; ++fog) variant(variantOf(textured != 0, mode, lamp != 0, fog != 0));
        }
}

void SceneRenderer::gatherCamera(World& world, Camera& cam, Pass& pass) {
    const int width = width_, height = height_;
    const FrameLights& lights = *lights_;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    const float nearPlane = std::max(cam.nearClipPlane, 1e-3f);
    // A lower quality draws less of the distance; the fog still ends before the world does.
    const float farPlane = std::max(cam.farClipPlane * std::clamp(quality_.farPlaneScale, 0.1f, 1.0f), nearPlane * 1.01f);
    const Vec3 camPos = cam.transform().position();
    const Quat camRot = cam.transform().rotation();
    const gl::Mat4 view = gl::Mat4::view(camPos, camRot);
    const gl::Mat4 viewProj = gl::Mat4::perspective(cam.fieldOfView, aspect, nearPlane, farPlane) * view;
    const float tanY = std::tan(cam.fieldOfView * 0.5f * kDegToRad), tanX = tanY * aspect;
    pass.viewProj = viewProj;
    pass.camPos = camPos;

    // Sky colours: the sky material's colour (or the camera's background) at the zenith, paler at the horizon.
    Material* skyMat = RenderSettings::skybox();
    Color zenith = skyMat ? skyMat->color : cam.backgroundColor;
    zenith.a = 1;
    Color horizon = mixColor(zenith, Color::white(), 0.45f);
    Color ground = mixColor(zenith, Color{0.25f, 0.24f, 0.22f, 1}, 0.7f);

    // Fog: the scene's own, else a fade into the sky over the last stretch before the far plane, so the
    // world's edge never shows as a hard line.
    Color fogColor = cam.clearFlags == CameraClearFlags::Skybox ? horizon : cam.backgroundColor;
    float fogStart = farPlane * 0.7f, fogEnd = farPlane * 0.98f;
    if (RenderSettings::fog()) {
        fogColor = RenderSettings::fogColor();
        fogStart = RenderSettings::fogStartDistance();
        fogEnd = RenderSettings::fogEndDistance();
    }
    if (quality_.farPlaneScale < 1.0f) {
        // The nearer far plane: the fog still hides where the world stops.
        fogEnd = std::min(fogEnd, farPlane * 0.98f);
        fogStart = std::min(fogStart, fogEnd * 0.7f);
    }
    if (!quality_.fog) fogStart = fogEnd = 0;
    pass.fogColor = fogColor;
    pass.fogStart = fogStart;
    pass.fogEnd = fogEnd;

    // Gather what this camera sees.
    auto visible = [&](Draw& d) {
        const gl::Mat4& model = d.model;
        d.centre = model.transformPoint(d.buffers.centre);
        Vec3 c = view.transformPoint(d.centre);
        float r = d.radius = d.buffers.radius * maxScale(model);
        d.distance = c.z;
        if (c.z + r < nearPlane || c.z - r > farPlane) return false;
        auto outside = [&](float a, float t) {  // the plane a = z * t, normalised
            return (a - c.z * t) / std::sqrt(1 + t * t) > r;
        };
        return !(outside(c.x, tanX) || outside(-c.x, tanX) || outside(c.y, tanY) || outside(-c.y, tanY));
    };
    std::vector<Draw>& opaque = pass.opaque;
    std::vector<Draw>& transparent = pass.transparent;
    opaque.clear();
    transparent.clear();
    for (MeshRenderer* mr : world.findObjectsOfType<MeshRenderer>()) {
        if (!mr->isActiveAndEnabled()) continue;
        auto* mf = mr->gameObject()->getComponent<MeshFilter>();
        Mesh* mesh = mf ? mf->mesh.get() : nullptr;
        if (!mesh || mesh->indices.empty()) continue;
        Draw d;
        d.buffers = meshes_.get(*mesh);
        if (d.buffers.indexCount == 0) continue;
        d.model = gl::Mat4::localToWorld(mr->transform());
        if (!visible(d)) continue;
        Material* m = mr->material();
        d.color = m ? m->color : Color::white();
        Texture* main = m ? m->mainTexture.get() : nullptr;
        d.textured = main != nullptr;
        d.texture = textures_->get(main);
        const std::string shader = m ? m->shader : std::string();
        d.mode = shader.rfind("Unlit", 0) == 0 ? 2 : contains(shader, "Smooth") ? 1 : 0;
        // Smoothly shaded models keep their full mesh: the coarse ones are shaded per facet.
        if (int segments = d.mode == 1 ? 0
                                       : segmentsFor(d.radius / (std::max(d.distance, 1e-3f) * tanY) * height * 0.5f,
                                                     d.distance > d.radius);
            segments > 0) {
            GlMeshCache::Buffers low = meshes_.coarse(*mesh, segments);
            d.buffers.vao = low.vao;
            d.buffers.indexCount = low.indexCount;
        }
        bool blended = d.color.a < 0.999f || contains(shader, "Transparent") || contains(shader, "Fade");
        (blended ? transparent : opaque).push_back(d);
    }
    Mesh* quad = Mesh::builtin(PrimitiveType::Quad);
    GlMeshCache::Buffers quadBuffers = meshes_.get(*quad);
    for (SpriteRenderer* sr : world.findObjectsOfType<SpriteRenderer>()) {
        if (!sr->isActiveAndEnabled()) continue;
        Sprite* sp = sr->sprite.get();
        if (!sp) continue;
        Vec2 size = sp->worldSize();
        Draw d;
        d.buffers = quadBuffers;
        d.model = gl::Mat4::localToWorld(sr->transform()) *
                  gl::Mat4::translation({(0.5f - sp->pivot.x) * size.x, (0.5f - sp->pivot.y) * size.y, 0}) *
                  gl::Mat4::scale({size.x * (sr->flipX ? -1.0f : 1.0f), size.y * (sr->flipY ? -1.0f : 1.0f), 1});
        if (!visible(d)) continue;
        d.color = sr->color;
        if (Material* m = sr->material.get()) {
            d.color = {d.color.r * m->color.r, d.color.g * m->color.g, d.color.b * m->color.b, d.color.a * m->color.a};
        }
        d.texture = textures_->get(sp->texture.get());
        d.textured = true;
        Rect uv = sp->uvRect();
        d.uvRect[0] = uv.x;
        d.uvRect[1] = uv.y;
        d.uvRect[2] = uv.width;
        d.uvRect[3] = uv.height;
        d.mode = 2;
        d.cull = false;
        d.sortingOrder = sr->sortingOrder;
        transparent.push_back(d);
    }

    // The point lights nearest the camera.
    std::vector<std::pair<float, Light*>> nearLights;
    for (Light* l : lights.points) nearLights.emplace_back((l->transform().position() - camPos).length() - l->range, l);
    std::stable_sort(nearLights.begin(), nearLights.end(), [](auto& a, auto& b) { return a.first < b.first; });
    float pointPos[kMaxPoint * 4] = {}, pointCol[kMaxPoint * 3] = {};
    const int pointCount = std::min<int>(kMaxPoint, static_cast<int>(nearLights.size()));
    for (int i = 0; i < pointCount; ++i) {
        Light* l = nearLights[i].second;
        Vec3 p = l->transform().position();
        pointPos[i * 4] = p.x;
        pointPos[i * 4 + 1] = p.y;
        pointPos[i * 4 + 2] = p.z;
        pointPos[i * 4 + 3] = std::max(l->range, 1e-3f);
        pointCol[i * 3] = l->color.r * l->intensity;
        pointCol[i * 3 + 1] = l->color.g * l->intensity;
        pointCol[i * 3 + 2] = l->color.b * l->intensity;
    }

    // Each model is lit only by the point lights whose range reaches it: most of a mission's models by none.
    auto lightsFor = [&](const Draw& d) {
        unsigned mask = 0;
        if (d.mode == 2) return mask;
        for (int i = 0; i < pointCount; ++i) {
            Vec3 lp{pointPos[i * 4], pointPos[i * 4 + 1], pointPos[i * 4 + 2]};
            if ((lp - d.centre).length() < pointPos[i * 4 + 3] + d.radius) mask |= 1u << i;
        }
        return mask;
    };
    // Fog fades a model only from fogStart on: one wholly nearer is drawn without it.
    const bool anyFog = fogEnd > fogStart;
    auto classify = [&](Draw& d) {
        d.lightMask = lightsFor(d);
        d.fogged = anyFog && (d.centre - camPos).length() + d.radius >= fogStart;
        d.variant = variantOf(d.textured, d.mode, d.lightMask != 0, d.fogged);
        variant(d.variant);  // built here if the scene's load did not, never in the middle of drawing
    };
    for (Draw& d : opaque) classify(d);
    for (Draw& d : transparent) classify(d);

    // Front to back (the rasteriser skips hidden fragments early), as batches of alike draws: the plain
    // colours first, then the textured; each batch where its nearest member is.
    std::sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
        if (a.textured != b.textured) return a.textured < b.textured;
        if (a.variant != b.variant) return a.variant < b.variant;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.buffers.vao != b.buffers.vao) return a.buffers.vao < b.buffers.vao;
        if (a.mode != b.mode) return a.mode < b.mode;
        if (a.cull != b.cull) return a.cull < b.cull;
        if (a.lightMask != b.lightMask) return a.lightMask < b.lightMask;
        return a.distance < b.distance;
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](const Draw& a, const Draw& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.distance > b.distance;
    });
    // The frame's instances go up in one upload (draw()); batches are runs of it.
    std::vector<Batch>& opaqueBatches = pass.opaqueBatches;
    std::vector<Batch>& transparentBatches = pass.transparentBatches;
    auto batch = [&](const std::vector<Draw>& draws, std::vector<Batch>& out) {
        out.clear();
        for (std::size_t i = 0; i < draws.size(); ++i) {
            const Draw& d = draws[i];
            if (out.empty() || !draws[out.back().first].sameBatch(d))
                out.push_back({i, static_cast<int>(instances_.size()), 0});
            ++out.back().count;
            Instance inst;
            std::copy_n(d.model.m, 16, inst.model);
            d.model.normalMatrix(inst.normal);
            inst.color[0] = d.color.r;
            inst.color[1] = d.color.g;
            inst.color[2] = d.color.b;
            inst.color[3] = d.color.a;
            instances_.push_back(inst);
        }
    };
    batch(opaque, opaqueBatches);
    batch(transparent, transparentBatches);
    std::stable_sort(opaqueBatches.begin(), opaqueBatches.end(), [&](const Batch& a, const Batch& b) {
        const Draw &da = opaque[a.first], &db = opaque[b.first];
        return da.textured != db.textured ? da.textured < db.textured : da.distance < db.distance;
    });

    pass.ambient = RenderSettings::ambientLight();
    pass.pointCount = pointCount;
    std::copy_n(pointPos, kMaxPoint * 4, pass.pointPos);
    std::copy_n(pointCol, kMaxPoint * 3, pass.pointCol);
    pass.sky = cam.clearFlags == CameraClearFlags::Skybox;
    if (pass.sky) {
        Texture* pano = skyMat ? skyMat->mainTexture.get() : nullptr;
        pass.panorama = pano != nullptr;
        pass.skyTexture = textures_->get(pano);
        pass.skyRight = camRot * Vec3{tanX, 0, 0};
        pass.skyUp = camRot * Vec3{0, tanY, 0};
        pass.skyForward = camRot * Vec3{0, 0, 1};
        pass.zenith = zenith;
        pass.horizon = horizon;
        pass.ground = ground;
    }
    gatherShadows(world, pass);
}

void SceneRenderer::drawPass(const Pass& pass) {
    const FrameLights& lights = *lights_;
    const int pointCount = pass.pointCount;
    const float* pointPos = pass.pointPos;
    const float* pointCol = pass.pointCol;
    const Color amb = pass.ambient;
    // A program's camera uniforms, set when this camera's pass first binds it.
    const long long passId = ++cameraPasses_;
    auto bind = [&](Variant& v) {
        GlProgram& p = v.program;
        p.use();
        if (v.pass == passId) return;
        v.pass = passId;
        glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, pass.viewProj.m);
        glUniform3f(p.uniform("uCamPos"), pass.camPos.x, pass.camPos.y, pass.camPos.z);
        glUniform3f(p.uniform("uSkyAmbient"), amb.r, amb.g, amb.b);
        glUniform3f(p.uniform("uGroundAmbient"), amb.r * 0.55f, amb.g * 0.5f, amb.b * 0.45f);
        glUniform1i(p.uniform("uDirCount"), lights.dirCount);
        glUniform3fv(p.uniform("uDirDir"), kMaxDirectional, lights.dirDir);
        glUniform3fv(p.uniform("uDirColor"), kMaxDirectional, lights.dirColor);
        glUniform1i(v.pointCount, 0);
        v.lightMask = 0;
        glUniform3f(p.uniform("uFogColor"), pass.fogColor.r, pass.fogColor.g, pass.fogColor.b);
        glUniform2f(p.uniform("uFogRange"), pass.fogStart, pass.fogEnd);
        glUniform1i(p.uniform("uTex"), 0);
    };
    glActiveTexture(GL_TEXTURE0);
    Variant* bound = nullptr;
    GLuint boundTexture = 0;
    auto issue = [&](const Draw& d, const Batch& b) {
        Variant* want = variant(d.variant);
        if (!want) return;
        if (want != bound) bind(*(bound = want));
        Variant& loc = *want;
        if (unsigned mask = d.lightMask; mask != loc.lightMask) {
            float pos[kMaxPoint * 4], col[kMaxPoint * 3];
            int n = 0;
            for (int i = 0; i < pointCount; ++i)
                if (mask & (1u << i)) {
                    std::copy_n(pointPos + i * 4, 4, pos + n * 4);
                    std::copy_n(pointCol + i * 3, 3, col + n * 3);
                    ++n;
                }
            glUniform1i(loc.pointCount, n);
            if (n > 0) {
                glUniform4fv(loc.pointPos, n, pos);
                glUniform3fv(loc.pointColor, n, col);
            }
            loc.lightMask = mask;
        }
        glUniform1i(loc.mode, d.mode);
        glUniform4fv(loc.uv, 1, d.uvRect);
        if (d.textured && d.texture != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = d.texture);
        // The mesh's vertex array, its instance attributes pointed at this batch's run of the upload.
        glBindVertexArray(d.buffers.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const GLsizei stride = sizeof(Instance);
        auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(static_cast<std::size_t>(b.firstInstance) * stride + offset));
            glVertexAttribDivisor(location, 1);
        };
        for (GLuint c = 0; c < 4; ++c) attribute(3 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
        for (GLuint c = 0; c < 3; ++c) attribute(7 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
        attribute(10, 4, offsetof(Instance, color));
        if (d.cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glDrawElementsInstanced(GL_TRIANGLES, d.buffers.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        lastDraws_ += b.count;
        ++lastBatches_;
    };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Triangles wind so that their front faces turn clockwise on the screen (see GlMath.h on handedness).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (const Batch& b : pass.opaqueBatches) issue(pass.opaque[b.first], b);

    drawShadows(pass);
    // The sky goes in after the opaque models, at the far plane, so only the pixels they left are shaded.
    if (pass.sky) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        GlProgram& sky = pass.panorama ? panorama_ : sky_;
        sky.use();
        const Vec3 &r = pass.skyRight, &u = pass.skyUp, &f = pass.skyForward;
        glUniform3f(sky.uniform("uRight"), r.x, r.y, r.z);
        glUniform3f(sky.uniform("uUp"), u.x, u.y, u.z);
        glUniform3f(sky.uniform("uForward"), f.x, f.y, f.z);
        glUniform3f(sky.uniform("uZenith"), pass.zenith.r, pass.zenith.g, pass.zenith.b);
        glUniform3f(sky.uniform("uHorizon"), pass.horizon.r, pass.horizon.g, pass.horizon.b);
        glUniform3f(sky.uniform("uGround"), pass.ground.r, pass.ground.g, pass.ground.b);
        glUniform3f(sky.uniform("uTint"), pass.zenith.r, pass.zenith.g, pass.zenith.b);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, pass.skyTexture);
        glUniform1i(sky.uniform("uTex"), 0);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, kSkyCells * kSkyCells * 6);
    }

    bound = nullptr;
    glBindVertexArray(0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Batch& b : pass.transparentBatches) issue(pass.transparent[b.first], b);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}


void SceneRenderer::gatherShadows(World& world, Pass& pass) {
    std::vector<Disc>& discs = pass.discs;
    discs.clear();
    if (!quality_.contactShadows) return;
    for (const std::string& tag : contactShadowTags) {
        for (GameObject* go : world.findAllWithTag(tag)) {
            if (!go->activeInHierarchy()) continue;
            // The footprint: the object's visible renderers, from above.
            Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
            bool any = false;
            for (MeshRenderer* mr : go->getComponentsInChildren<MeshRenderer>()) {
                if (!mr->isActiveAndEnabled()) continue;
                auto* mf = mr->gameObject()->getComponent<MeshFilter>();
                Mesh* mesh = mf ? mf->mesh.get() : nullptr;
                if (!mesh) continue;
                GlMeshCache::Buffers b = meshes_.get(*mesh);
                gl::Mat4 model = gl::Mat4::localToWorld(mr->transform());
                Vec3 c = model.transformPoint(b.centre);
                float r = b.radius * maxScale(model) * 0.7f;
                lo = {std::min(lo.x, c.x - r), std::min(lo.y, c.y - r), std::min(lo.z, c.z - r)};
                hi = {std::max(hi.x, c.x + r), std::max(hi.y, c.y + r), std::max(hi.z, c.z + r)};
                any = true;
            }
            if (!any) continue;
            Vec3 centre = (lo + hi) * 0.5f;
            float radius = std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f;
            // The ground below: the nearest collider that is not part of the object, else its own lowest point.
            float groundY = lo.y;
            for (const RaycastHit& h : Physics::raycastAll({centre.x, hi.y + 0.1f, centre.z}, {0, -1, 0}, 200.0f, false)) {
                GameObject* hitObject = h.gameObject();
                bool own = false;
                for (GameObject* g = hitObject; g; g = g->parent())
                    if (g == go) own = true;
                if (own) continue;
                groundY = h.point.y;
                break;
            }
            float height = std::max(0.0f, lo.y - groundY);
            float fade = 1.0f / (1.0f + height * 0.25f);
            discs.push_back({{centre.x, groundY + 0.02f, centre.z}, radius * (1.0f + height * 0.05f), 0.5f * fade});
        }
    }
}

void SceneRenderer::drawShadows(const Pass& pass) {
    if (pass.discs.empty()) return;
    disc_.use();
    glUniformMatrix4fv(disc_.uniform("uViewProj"), 1, GL_FALSE, pass.viewProj.m);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    glBindVertexArray(discVao_);
    for (const Disc& d : pass.discs) {
        gl::Mat4 model = gl::Mat4::translation(d.at) * gl::Mat4::scale({d.radius, 1, d.radius});
        glUniformMatrix4fv(disc_.uniform("uModel"), 1, GL_FALSE, model.m);
        glUniform1f(disc_.uniform("uStrength"), d.strength);
        glDrawArrays(GL_TRIANGLES, 0, kDiscSides * 3);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
