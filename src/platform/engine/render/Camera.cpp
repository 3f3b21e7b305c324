/*
 * Maps between screen pixels and world space through a perspective view, and finds the active
 * cameras of a world. Both mappings scale by the tangent of half the vertical field of view, with
 * aspect() widening x, so a change to one must be mirrored in the other.
 */
#include "platform/engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Registration.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/world/World.h"

namespace engine {

TF_COMPONENT(Camera, [](auto& c) {
    c.method("aspect", &Camera::aspect);
    c.method("worldToScreenPoint", &Camera::worldToScreenPoint);
});

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Ray Camera::screenPointToRay(Vec2 p) const {
    float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    // Pixels become -1..1 across the screen: on a width of 800, x = 0 gives -1, 400 gives 0 and
    // 800 gives 1.
    float nx = 2.0f * p.x / static_cast<float>(Screen::width()) - 1.0f;
    float ny = 2.0f * p.y / static_cast<float>(Screen::height()) - 1.0f;
    Vec3 local{nx * tanHalf * aspect(), ny * tanHalf, 1.0f};
    Vec3 dir = (transform().rotation() * local).normalized();
    // local still has z = 1 here, so scaling it by nearClipPlane starts the ray on the near plane
    // itself; the normalized dir would fall short of it away from the centre.
    Vec3 origin = transform().position() + transform().rotation() * (local * nearClipPlane);
    return Ray(origin, dir);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 local = transform().rotation().inverse() * (world - transform().position());
    float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    // A point level with the camera has no projection, and dividing by its z would blow up; x and
    // y are then just placeholders.
    if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
    float nx = local.x / (local.z * tanHalf * aspect());
    float ny = local.y / (local.z * tanHalf);
    return {(nx + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
            (ny + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (World* w = World::current()) allCameras(*w, out);  // none with no world
    return out;
}

void Camera::allCameras(const World& world, std::vector<Camera*>& out) {
    world.findObjectsOfType(out);
    std::erase_if(out, [](Camera* c) { return !c->isActiveAndEnabled(); });
    // By depth, equal depths in creation order: an insertion sort, as std::stable_sort takes a buffer.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t k = i; k > 0 && out[k]->depth < out[k - 1]->depth; --k) std::swap(out[k], out[k - 1]);
}

// An active camera tagged MainCamera wins at once, whatever its depth. Otherwise the greatest
// depth wins and ties keep the first found: untagged depths 0, 2, 2 give the second camera.
Camera* Camera::main() {
    thread_local std::vector<Camera*> cameras;
    World* w = World::current();  // the current world is the one on screen; none: no camera
    if (!w) return nullptr;
    w->findObjectsOfType(cameras);
    Camera* best = nullptr;
    for (Camera* c : cameras) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->compareTag("MainCamera")) return c;
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

void Camera::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("fieldOfView", fieldOfView);
    v.field("nearClipPlane", nearClipPlane);
    v.field("farClipPlane", farClipPlane);
    v.field("depth", depth);
    v.field("backgroundColor", backgroundColor);
    v.field("clearFlags", clearFlags);
}

}  // namespace engine
