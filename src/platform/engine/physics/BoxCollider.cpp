/*
 * Turns a box's local center and size into an oriented world shape, and hands the same values out
 * unscaled through localShape() and visitFields().
 */
#include "platform/engine/physics/BoxCollider.h"

#include <cmath>

#include "platform/engine/core/Registration.h"

namespace engine {

TF_COMPONENT(BoxCollider, [](auto& c) { c.template base<Collider>(); });

Shape BoxCollider::worldShape() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    // A mirrored object has negative scale, yet half extents must not be negative: scale -2 with
    // size 3 gives 3.
    Vec3 half{std::fabs(s.x * size.x) * 0.5f, std::fabs(s.y * size.y) * 0.5f, std::fabs(s.z * size.z) * 0.5f};
    return Shape::box(t.transformPoint(center), t.rotation(), half);
}

Collider::LocalShape BoxCollider::localShape() const {
    LocalShape s;
    s.center = center;
    s.size = size;
    return s;
}

void BoxCollider::visitFields(FieldVisitor& v) {
    Collider::visitFields(v);
    v.field("size", size);
}

}  // namespace engine
