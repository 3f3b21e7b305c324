#pragma once
// Draws the 3D part of a frame for every live camera in depth order: meshes with their materials (colour times
// main texture) lit by one or two directional lights, up to eight point lights and a hemisphere ambient
// (SceneLights), sprites, the contact shadows of the objects that carry one (ContactShadows), then the sky and
// the distance fog toward it (SkyAndFog). Faces are shaded flat (one light value per facet), which gives
// primitive models their low-poly look; a material whose shader name contains "Smooth" is shaded smoothly, one
// whose name starts with "Unlit" takes no light (ModelPrograms). This file culls, batches and orders the draws.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/desktop/ContactShadows.h"
#include "platform/backends/desktop/GlMath.h"
#include "platform/backends/desktop/GlMeshCache.h"
#include "platform/backends/desktop/GlTextureCache.h"
#include "platform/backends/desktop/ModelPrograms.h"
#include "platform/backends/desktop/SceneLights.h"
#include "platform/backends/desktop/SkyAndFog.h"

namespace engine {

class Camera;
class MeshRenderer;
class SpriteRenderer;
class Material;
class World;

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // What the quality setting turns off or shortens.
    struct Quality {
        bool fog = true;             // distance fog (the scene's, or the fade at the world's edge)
        bool contactShadows = true;  // the discs under the objects that carry a ContactShadow
        float farPlaneScale = 1;     // of each camera's far plane (0.1 to 1)
    };

    // Needs a current GL context; false with the reason when the shaders do not build.
    bool init(GlTextureCache& textures, std::string& error);
    // Draws every camera into the current framebuffer of width x height pixels. Without a camera the frame is
    // cleared to black. The same as prepare() then draw().
    void render(World& world, int width, int height);
    // Works out what every camera sees (culling, batching, uploads, shader builds) without drawing it.
    void prepare(World& world, int width, int height);
    // Draws what the last prepare() gathered into the current framebuffer.
    void draw();
    // Of the last prepare(): equal signatures, equal pixels.
    std::uint64_t signature() const { return signature_; }
    // Builds the model programs the world's renderers may need, so their first frame compiles nothing.
    void precompile(World& world);

    // Model programs built so far (each kind of draw has its own).
    int programsBuilt() const { return programs_.built(); }

    void setQuality(Quality q) { quality_ = q; }
    const Quality& quality() const { return quality_; }

    // Draws made in the last frame (meshes and sprites after culling), for tests and the benchmark.
    int lastDrawCount() const { return lastDraws_; }
    // GL draw calls they took: alike models (mesh, material, lights) are drawn as instances of one.
    int lastBatchCount() const { return lastBatches_; }

private:
    struct Draw;
    struct Instance;
    struct Pass;
    struct Batch {
        std::size_t first;  // index of its first draw
        int firstInstance;
        int count;
    };
    void gatherCamera(World& world, Camera& cam, Pass& pass);
    void drawPass(const Pass& pass);
    void signFrame(unsigned long long uploads);

    GlTextureCache* textures_ = nullptr;
    GlMeshCache meshes_;
    ModelPrograms programs_;
    SkyAndFog sky_;
    ContactShadows shadows_;
    long long cameraPasses_ = 0;
    GLuint instanceVbo_ = 0;
    // Kept between frames so that a frame allocates nothing once the scene has settled.
    SceneLights lights_;
    std::vector<std::unique_ptr<Pass>> passes_;
    std::size_t passCount_ = 0;
    std::vector<Instance> instances_;
    std::vector<Camera*> cameras_;  // of the frame being prepared, kept so a frame allocates nothing
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SpriteRenderer*> spriteRenderers_;
    int width_ = 1, height_ = 1;
    Quality quality_;
    std::uint64_t signature_ = 0;
    int lastDraws_ = 0;
    int lastBatches_ = 0;
    long long frames_ = 0;
};

}  // namespace engine
