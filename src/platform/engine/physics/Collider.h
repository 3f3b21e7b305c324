#pragma once
// Colliders: shapes that take part in overlaps, triggers, collisions and ray casts. A trigger collider only
// reports what enters and leaves it; a solid one stops rigid bodies. `center` is in the object's local space;
// the object's world position, rotation and scale place the shape.
//
// A live collider is kept in its world's physics index; moving it or any ancestor is seen by the next query.
// Shape values (`center`, `size`, `radius`, ...) changed while it is live are taken up by the next physics step.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/TransformWatcher.h"
#include "platform/engine/physics/PhysicsMembership.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/physics/Shape.h"

namespace engine {

class Rigidbody;

class Collider : public Component, private TransformWatcher {
public:
    // The collider's own values that, with its transform, make its world shape.
    struct LocalShape {
        Vec3 center;
        Vec3 size;
        float radius = 0;
        float height = 0;
        int direction = 0;
        bool operator==(const LocalShape&) const = default;
    };

    Vec3 center;
    bool isTrigger = false;

    ~Collider() override;

    // The rigid body that moves this collider: on its own object or the nearest ancestor's; null when static.
    Rigidbody* attachedRigidbody() const;
    virtual Shape worldShape() const = 0;
    virtual LocalShape localShape() const = 0;
    void bounds(Vec3& lo, Vec3& hi) const { worldShape().bounds(lo, hi); }
    Vec3 closestPoint(Vec3 p) const { return worldShape().closestPoint(p); }
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit);

    // Entering and leaving the physics index.
    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;

    void visitFields(FieldVisitor& v) override;

private:
    friend class PhysicsWorld;
    void transformChanged(bool newParent) override;

    PhysicsMembership membership_;
};

}  // namespace engine
