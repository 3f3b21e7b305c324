#pragma once
// Draws the 3D part of a frame for every live camera in depth order: the sky (camera background colour or the
// scene's sky material), meshes with their materials (colour times main texture) lit by one or two
// directional lights, up to eight point lights and a hemisphere ambient, sprites, a soft contact disc under
// characters and vehicles, and distance fog toward the sky. Faces are shaded flat (one light value per
// facet), which gives primitive models their low-poly look; a material whose shader name contains "Smooth" is
// shaded smoothly, one whose name starts with "Unlit" takes no light.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/desktop/GlMath.h"
#include "platform/backends/desktop/GlMeshCache.h"
#include "platform/backends/desktop/GlProgram.h"
#include "platform/backends/desktop/GlTextureCache.h"

namespace engine {

class Camera;
class Material;
class World;

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL context; false with the reason when the shaders do not build.
    bool init(GlTextureCache& textures, std::string& error);
    // Draws every camera into the current framebuffer of width x height pixels. Without a camera the frame is
    // cleared to black.
    void render(World& world, int width, int height);

    // Objects with these tags get a contact disc under them (the game tags characters and vehicles so).
    std::vector<std::string> contactShadowTags{"Player", "Enemy", "Car", "tank"};

    // Draws made in the last frame (meshes and sprites after culling), for tests and the benchmark.
    int lastDrawCount() const { return lastDraws_; }
    // GL draw calls they took: alike models (mesh, material, lights) are drawn as instances of one.
    int lastBatchCount() const { return lastBatches_; }

private:
    struct Draw;
    struct Instance;
    struct Variant;
    struct FrameLights;
    struct Batch {
        std::size_t first;  // index of its first draw
        int firstInstance;
        int count;
    };
    void drawCamera(World& world, Camera& cam, int width, int height, const FrameLights& lights);
    void drawShadows(World& world, const gl::Mat4& viewProj);
    static int variantOf(bool textured, int mode, bool lamps, bool fog);
    // The model program of a variant, built on first use; nullptr when it does not build (said once in the log).
    Variant* variant(int key);

    GlTextureCache* textures_ = nullptr;
    GlMeshCache meshes_;
    std::array<std::unique_ptr<Variant>, 32> variants_;
    long long cameraPasses_ = 0;
    GlProgram sky_, panorama_, disc_;
    GLuint emptyVao_ = 0, skyVbo_ = 0;
    GLuint discVao_ = 0, discVbo_ = 0;
    GLuint instanceVbo_ = 0;
    // Kept between frames so that a frame allocates nothing once the scene has settled.
    std::vector<Draw> opaque_, transparent_;
    std::vector<Instance> instances_;
    std::vector<Batch> opaqueBatches_, transparentBatches_;
    int lastDraws_ = 0;
    int lastBatches_ = 0;
    long long frames_ = 0;
};

}  // namespace engine
