#pragma once
// Queries against the colliders of the running scenes, and the world's gravity. Only colliders that are
// enabled on objects active in the hierarchy take part.

#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/core/Events.h"
#include "platform/engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class GameObject;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vec3 gravity();
    static void setGravity(Vec3 g);
    // Gravity back to (0, -9.81, 0).
    static void reset();

    // The nearest collider the ray enters within maxDistance. A collider the ray starts inside is not hit.
    static std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                             bool hitTriggers = true);
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        bool hitTriggers = true);
    // Every collider the ray enters, nearest first.
    static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              bool hitTriggers = true);
    // The same into `out` (cleared first), so a caller that keeps its vector allocates nothing once it has grown.
    static void raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                           bool hitTriggers = true);
    // Colliders that overlap the sphere, in creation order.
    static std::vector<Collider*> overlapSphere(Vec3 center, float radius, bool hitTriggers = true);

    // Event delivery as the physics step does it, for a receiving object's enabled components (the driver's
    // `trigger` and `collide` use these).
    static void sendTriggerEnter(GameObject& receiver, Collider& other);
    static void sendTriggerExit(GameObject& receiver, Collider& other);
    static void sendCollisionEnter(GameObject& receiver, const Collision& collision);
    // The collision `receiver` sees when `other` strikes it: other's object, collider (if any), position and
    // the velocity of other's body relative to receiver's.
    static Collision collisionFrom(GameObject& other, GameObject& receiver);
};

}  // namespace engine
