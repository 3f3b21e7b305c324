#pragma once
// The sky behind a camera's models and the fog that fades them into it. The sky is the scene's sky material
// (its colour at the zenith, paler at the horizon, or its main texture as a panorama) or the camera's background
// colour; the fog is the scene's own, else a fade into the sky over the last stretch before the far plane, so
// the world's edge never shows as a hard line.

#include <string>

#include "platform/backends/desktop/GlHeaders.h"
#include "platform/backends/desktop/GlProgram.h"
#include "platform/engine/math/Vector.h"

namespace engine {

class Camera;
class GlTextureCache;

// What one camera's sky looks like this frame.
struct SkyView {
    bool panorama = false;
    GLuint texture = 0;
    Vec3 right, up, forward;  // the view's edges: forward plus right and up at the screen's borders
    Color zenith, horizon, ground;
};

struct Fog {
    Color color;
    float start = 0, end = 0;  // none when end <= start
};

class SkyAndFog {
public:
    SkyAndFog() = default;
    ~SkyAndFog();
    SkyAndFog(const SkyAndFog&) = delete;
    SkyAndFog& operator=(const SkyAndFog&) = delete;

    bool init(std::string& error);
    // The sky for a camera looking along rotation with tanX, tanY the half extents of its view.
    static SkyView skyFor(const Camera& cam, Quat rotation, float tanX, float tanY, GlTextureCache& textures);
    // The fog for a camera whose far plane is farPlane (already shortened by farPlaneScale).
    static Fog fogFor(const Camera& cam, float farPlane, float farPlaneScale, bool fogOn);
    // Draws the sky at the far plane wherever the depth buffer still holds it.
    void draw(const SkyView& sky);

private:
    GlProgram gradient_, panorama_;
    GLuint vao_ = 0, vbo_ = 0;
};

}  // namespace engine
