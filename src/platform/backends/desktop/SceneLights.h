#pragma once
// The lights a frame is drawn with: the strongest two directional lights for every model, and per camera the
// point lights nearest it, each of which lights only the models its range reaches.

#include <utility>
#include <vector>

#include "platform/engine/math/Vector.h"

namespace engine {

class Light;
class World;

struct SceneLights {
    static constexpr int kMaxDirectional = 2;
    static constexpr int kMaxPoint = 8;

    int dirCount = 0;
    float dirDir[kMaxDirectional * 3] = {};
    float dirColor[kMaxDirectional * 3] = {};
    std::vector<Light*> points;  // every point light that shines

    // The world's shining lights, this frame.
    void gather(World& world);

private:
    struct Directional {
        Vec3 dir;
        Color color;
        float strength;
    };
    // Kept between frames so that gathering allocates nothing.
    std::vector<Light*> all_;
    std::vector<Directional> dirs_;
};

// The point lights one camera's models are lit by.
struct NearLights {
    int count = 0;
    float pos[SceneLights::kMaxPoint * 4] = {};  // x, y, z, range
    float color[SceneLights::kMaxPoint * 3] = {};

    // The kMaxPoint lights whose reach comes nearest the camera.
    void choose(const SceneLights& lights, Vec3 camPos);
    // The lights (bit i for light i) whose range reaches a sphere.
    unsigned reaching(Vec3 centre, float radius) const;

private:
    std::vector<std::pair<float, Light*>> order_;
};

}  // namespace engine
