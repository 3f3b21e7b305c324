#pragma once
// Colliders: shapes that take part in overlaps, triggers, collisions and ray casts. A trigger collider only
// reports what enters and leaves it; a solid one stops rigid bodies. `center` is in the object's local space;
// the object's world position, rotation and scale place the shape.

#include "platform/engine/core/Component.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/physics/Shape.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    Vec3 center;
    bool isTrigger = false;

    // The rigid body that moves this collider: on its own object or the nearest ancestor's; null when static.
    Rigidbody* attachedRigidbody() const;
    virtual Shape worldShape() const = 0;
    void bounds(Vec3& lo, Vec3& hi) const { worldShape().bounds(lo, hi); }
    Vec3 closestPoint(Vec3 p) const { return worldShape().closestPoint(p); }
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit);

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
