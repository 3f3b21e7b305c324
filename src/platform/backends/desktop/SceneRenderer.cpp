#include "platform/backends/desktop/SceneRenderer.h"

#include "platform/backends/desktop/FrameSignature.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace {

constexpr int kMaxDirectional = SceneLights::kMaxDirectional;
constexpr int kMaxPoint = SceneLights::kMaxPoint;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Level of detail for the round primitives: the fewest facets around whose outline stays within
// kOutlineError pixels of the true circle at the model's size on screen (the full 24 facets do so up to
// about 90 pixels' radius). 0: keep the mesh as it is.
constexpr float kOutlineError = 0.75f;
// A polygon of n sides strays from its circle by radius * (1 - cos(pi / n)) at the middle of a
// side. That allows 6 sides up to about 5.6 pixels' radius, 8 up to 9.8, 12 up to 22 and 16 up to
// 39; larger models get 0. A camera inside or beside the bounding sphere makes the projected
// radius meaningless, hence the inFront test.
int segmentsFor(float pixelRadius, bool inFront) {
    if (!inFront) return 0;
    // Ascending order matters: the first count that passes is the coarsest one good enough.
    for (int n : {6, 8, 12, 16})
        if (pixelRadius * (1.0f - std::cos(3.14159265f / static_cast<float>(n))) <= kOutlineError) return n;
    return 0;
}

// Case-sensitive, so shader names must be spelled with the same capitals as the words looked for.
bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The largest factor by which the matrix stretches one of its axes, read as the length of each of
// the first three columns. Multiplying a bounding radius by it keeps the sphere large enough under
// uneven scale: scales of 1, 3 and 2 give 3.
float maxScale(const gl::Mat4& m) {
    float best = 0;
    for (int c = 0; c < 3; ++c) {
        float l = std::sqrt(m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
        best = std::max(best, l);
    }
    return best;
}

}  // namespace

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
    int variant = 0;         // its program: ModelPrograms::keyOf

    // Draws that can go to the rasteriser as instances of one draw call.
    bool sameBatch(const Draw& o) const {
        // Model matrix and colour are left out because they travel per instance; whatever is a
        // uniform or GL state for the whole call must match. The fog flag needs no test of its
        // own, being part of the variant.
        return buffers.vao == o.buffers.vao && buffers.indexCount == o.buffers.indexCount && variant == o.variant &&
               texture == o.texture && mode == o.mode && cull == o.cull && lightMask == o.lightMask &&
               std::equal(uvRect, uvRect + 4, o.uvRect);
    }
};

// The layout of one element in the instance buffer: 16 + 9 + 4 floats, 116 bytes. The attribute
// pointers set in drawCamera take their offsets from these fields, and the vertex shader reads
// them at locations 3 to 6, 7 to 9 and 10.
struct SceneRenderer::Instance {
    float model[16];
    float normal[9];
    float color[4];
};

// One camera's share of the frame, gathered by prepare() and drawn by draw().
struct SceneRenderer::Pass {
    CameraClearFlags flags = CameraClearFlags::SolidColor;
    Color clearColor;
    gl::Mat4 viewProj;
    Vec3 camPos;
    Color ambient;
    Fog fog;
    NearLights lights;
    bool sky = false;
    SkyView skyView;
    std::vector<Draw> opaque, transparent;
    std::vector<Batch> opaqueBatches, transparentBatches;
    std::size_t groundBatchesFrom = 0;  // the opaque batches from here on hold the camera inside their bounds
    std::vector<ContactShadows::Disc> discs;
};

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool SceneRenderer::init(GlTextureCache& textures, std::string& error) {
    textures_ = &textures;
    // The rest of the variants are built when a frame first needs them; these two every mission does.
    for (int key : {ModelPrograms::keyOf(false, ModelPrograms::Faceted, false, false),
                    ModelPrograms::keyOf(true, ModelPrograms::Unlit, false, true)})
        if (!programs_.get(key)) {
            error = "the scene shaders do not build";
            return false;
        }
    if (!sky_.init(error) || !shadows_.init(error)) return false;
    glGenBuffers(1, &instanceVbo_);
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
    SceneLights& lights = lights_;
    lights.dirCount = 0;
    lights.points.clear();
    if (!cameras.empty()) lights.gather(world);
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

    signFrame(meshes_.uploads() + textures_->uploads() - uploadsBefore);
}

// What the frame will show, as one number: the same number, the same pixels.
void SceneRenderer::signFrame(unsigned long long uploads) {
    const SceneLights& lights = lights_;
    FrameSignature sig;
    sig.value(width_);
    sig.value(height_);
    sig.value(passCount_);
    sig.value(uploads);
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
        sig.color(p.fog.color);
        sig.value(p.fog.start);
        sig.value(p.fog.end);
        sig.value(p.lights.count);
        sig.bytes(p.lights.pos, sizeof p.lights.pos);
        sig.bytes(p.lights.color, sizeof p.lights.color);
        sig.value(p.sky);
        if (p.sky) {
            const SkyView& s = p.skyView;
            sig.value(s.panorama);
            sig.value(s.texture);
            sig.vec(s.right);
            sig.vec(s.up);
            sig.vec(s.forward);
            sig.color(s.zenith);
            sig.color(s.horizon);
            sig.color(s.ground);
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
        for (const ContactShadows::Disc& d : p.discs) {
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

void SceneRenderer::precompile(World& world) { programs_.precompile(world); }

void SceneRenderer::gatherCamera(World& world, Camera& cam, Pass& pass) {
    const int width = width_, height = height_;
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

    pass.fog = SkyAndFog::fogFor(cam, farPlane, quality_.farPlaneScale, quality_.fog);
    const float fogStart = pass.fog.start;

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
    world.findObjectsOfType(meshRenderers_);
    for (MeshRenderer* mr : meshRenderers_) {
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
        static const std::string kNoShader;
        const std::string& shader = m ? m->shader : kNoShader;
        d.mode = ModelPrograms::shadingOf(m);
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
    world.findObjectsOfType(spriteRenderers_);
    for (SpriteRenderer* sr : spriteRenderers_) {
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

    // The point lights nearest the camera; each model is lit only by those whose range reaches it: most of a
    // mission's models by none.
    NearLights& near = pass.lights;
    near.choose(lights_, camPos);
    auto lightsFor = [&](const Draw& d) { return d.mode == ModelPrograms::Unlit ? 0u : near.reaching(d.centre, d.radius); };
    // Fog fades a model only from fogStart on: one wholly nearer is drawn without it.
    const bool anyFog = pass.fog.end > pass.fog.start;
    auto classify = [&](Draw& d) {
        d.lightMask = lightsFor(d);
        d.fogged = anyFog && (d.centre - camPos).length() + d.radius >= fogStart;
        d.variant = ModelPrograms::keyOf(d.textured, d.mode, d.lightMask != 0, d.fogged);
        programs_.get(d.variant);  // built here if the scene's load did not, never in the middle of drawing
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
    // A batch whose nearest member holds the camera inside its bounds (the ground, a road) goes after all the
    // rest, the smaller first: drawn first, its wide area would be filled again under everything standing on it.
    auto around = [&](const Draw& d) { return (d.centre - camPos).length() < d.radius; };
    std::stable_sort(opaqueBatches.begin(), opaqueBatches.end(), [&](const Batch& a, const Batch& b) {
        const Draw &da = opaque[a.first], &db = opaque[b.first];
        if (const bool aa = around(da), ab = around(db); aa != ab) return ab;
        else if (aa) return da.radius < db.radius;
        return da.textured != db.textured ? da.textured < db.textured : da.distance < db.distance;
    });
    pass.groundBatchesFrom = static_cast<std::size_t>(
        std::find_if(opaqueBatches.begin(), opaqueBatches.end(), [&](const Batch& b) { return around(opaque[b.first]); }) -
        opaqueBatches.begin());

    pass.ambient = RenderSettings::ambientLight();
    pass.sky = cam.clearFlags == CameraClearFlags::Skybox;
    if (pass.sky) pass.skyView = SkyAndFog::skyFor(cam, camRot, tanX, tanY, *textures_);
    if (quality_.contactShadows)
        shadows_.gather(world, meshes_, pass.discs);
    else
        pass.discs.clear();
}

void SceneRenderer::drawPass(const Pass& pass) {
    const SceneLights& lights = lights_;
    const int pointCount = pass.lights.count;
    const float* pointPos = pass.lights.pos;
    const float* pointCol = pass.lights.color;
    const Color amb = pass.ambient;
    // A program's camera uniforms, set when this camera's pass first binds it.
    const long long passId = ++cameraPasses_;
    auto bind = [&](ModelPrograms::Variant& v) {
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
        glUniform3f(p.uniform("uFogColor"), pass.fog.color.r, pass.fog.color.g, pass.fog.color.b);
        glUniform2f(p.uniform("uFogRange"), pass.fog.start, pass.fog.end);
        glUniform1i(p.uniform("uTex"), 0);
    };
    glActiveTexture(GL_TEXTURE0);
    ModelPrograms::Variant* bound = nullptr;
    GLuint boundTexture = 0;
    auto issue = [&](const Draw& d, const Batch& b) {
        ModelPrograms::Variant* want = programs_.get(d.variant);
        if (!want) return;
        if (want != bound) bind(*(bound = want));
        ModelPrograms::Variant& loc = *want;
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
    for (std::size_t i = 0; i < pass.opaqueBatches.size(); ++i) {
        // What lies on the ground at its very depth (a road on a field, a mark on the road) was drawn before the
        // ground and keeps the tie, as it would drawn after it.
        if (i == pass.groundBatchesFrom) glDepthFunc(GL_LESS);
        issue(pass.opaque[pass.opaqueBatches[i].first], pass.opaqueBatches[i]);
    }
    glDepthFunc(GL_LEQUAL);

    shadows_.draw(pass.discs, pass.viewProj);
    // The sky goes in after the opaque models, at the far plane, so only the pixels they left are shaded.
    if (pass.sky) sky_.draw(pass.skyView);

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

}  // namespace engine
