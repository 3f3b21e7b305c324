/*
 * Places a capsule in the world as two end points and a radius, scaling length and thickness
 * separately.
 */
#include "platform/engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Registration.h"

namespace engine {

TF_COMPONENT(CapsuleCollider, [](auto& c) { c.template base<Collider>(); });

Shape CapsuleCollider::worldShape() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    float sc[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    // An out-of-range direction would index past sc, so it is clamped to an axis.
    int d = std::clamp(direction, 0, 2);
    float along = sc[d];
    float across = std::max(sc[(d + 1) % 3], sc[(d + 2) % 3]);
    float r = radius * across;
    // Half the length includes the round end, so the end points sit at half - r. Radius 0.5,
    // height 2 and scale 3 along the axis give 3 - 0.5 = 2.5; a height below the diameter gives a
    // sphere.
    float half = std::max(height * along * 0.5f, r);
    Vec3 axis = d == 0 ? Vec3{1, 0, 0} : d == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    Vec3 c = t.transformPoint(center);
    Vec3 offset = t.rotation() * axis * (half - r);
    return Shape::capsule(c + offset, c - offset, r);
}

Collider::LocalShape CapsuleCollider::localShape() const {
    LocalShape s;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

void CapsuleCollider::visitFields(FieldVisitor& v) {
    Collider::visitFields(v);
    v.field("radius", radius);
    v.field("height", height);
    v.field("direction", direction);
}

}  // namespace engine
