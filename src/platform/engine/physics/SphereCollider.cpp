/*
 * Turns a sphere's centre and radius into a world-space shape through the object's transform, or
 * hands them over untransformed as a local shape.
 */
#include "platform/engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Registration.h"

namespace engine {

TF_COMPONENT(SphereCollider, [](auto& c) { c.template base<Collider>(); });

Shape SphereCollider::worldShape() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    // Absolute values make a mirrored axis count by its size: scale (-3, 1, 2) with radius 0.5
    // gives 1.5.
    float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return Shape::sphere(t.transformPoint(center), radius * k);
}

Collider::LocalShape SphereCollider::localShape() const {
    LocalShape s;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereCollider::visitFields(FieldVisitor& v) {
    Collider::visitFields(v);
    v.field("radius", radius);
}

}  // namespace engine
