/*
 * Reduces the world's lights to flat arrays of floats that can go straight into shader uniforms.
 * Gathering comes first, once a frame, because choosing ranks the point list it leaves for each
 * camera. The reach test then works per model from the chosen arrays alone, so its bits follow
 * their order.
 */
#include "platform/backends/desktop/SceneLights.h"

#include <algorithm>

#include "platform/engine/render/Light.h"
#include "platform/engine/world/World.h"

namespace engine {

void SceneLights::gather(World& world) {
    dirCount = 0;
    points.clear();
    dirs_.clear();
    world.findObjectsOfType(all_);
    for (Light* l : all_) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        if (l->type == LightType::Directional) {
            Color c = l->color;
            // Strength weighs intensity by the colour's sum: intensity 2 with colour (1, 0.5, 0.5)
            // scores 4.
            dirs_.push_back({l->transform().forward().normalized(),
                             {c.r * l->intensity, c.g * l->intensity, c.b * l->intensity, 1},
                             l->intensity * (c.r + c.g + c.b)});
        } else {
            points.push_back(l);
        }
    }
    std::stable_sort(dirs_.begin(), dirs_.end(),
                     [](const Directional& a, const Directional& b) { return a.strength > b.strength; });
    dirCount = std::min<int>(kMaxDirectional, static_cast<int>(dirs_.size()));
    for (int i = 0; i < dirCount; ++i) {
        dirDir[i * 3] = dirs_[i].dir.x;
        dirDir[i * 3 + 1] = dirs_[i].dir.y;
        dirDir[i * 3 + 2] = dirs_[i].dir.z;
        dirColor[i * 3] = dirs_[i].color.r;
        dirColor[i * 3 + 1] = dirs_[i].color.g;
        dirColor[i * 3 + 2] = dirs_[i].color.b;
    }
}

void NearLights::choose(const SceneLights& lights, Vec3 camPos) {
    order_.clear();
    // Ranks by distance to the edge of the light's range, negative inside it: 10 away with range 8
    // scores 2 and beats 5 away with range 1, which scores 4.
    for (Light* l : lights.points) order_.emplace_back((l->transform().position() - camPos).length() - l->range, l);
    std::stable_sort(order_.begin(), order_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // Unused slots must be zero, since the frame signature hashes the whole arrays and leftovers
    // would change it.
    std::fill(std::begin(pos), std::end(pos), 0.0f);
    std::fill(std::begin(color), std::end(color), 0.0f);
    count = std::min<int>(SceneLights::kMaxPoint, static_cast<int>(order_.size()));
    for (int i = 0; i < count; ++i) {
        Light* l = order_[i].second;
        Vec3 p = l->transform().position();
        pos[i * 4] = p.x;
        pos[i * 4 + 1] = p.y;
        pos[i * 4 + 2] = p.z;
        pos[i * 4 + 3] = std::max(l->range, 1e-3f);
        color[i * 3] = l->color.r * l->intensity;
        color[i * 3 + 1] = l->color.g * l->intensity;
        color[i * 3 + 2] = l->color.b * l->intensity;
    }
}

unsigned NearLights::reaching(Vec3 centre, float radius) const {
    unsigned mask = 0;
    for (int i = 0; i < count; ++i) {
        Vec3 lp{pos[i * 4], pos[i * 4 + 1], pos[i * 4 + 2]};
        // Two spheres overlap when their centres are closer than the radii's sum; merely touching
        // does not count.
        if ((lp - centre).length() < pos[i * 4 + 3] + radius) mask |= 1u << i;
    }
    return mask;
}

}  // namespace engine
