#pragma once
// Collision shapes in world space and the tests between them: overlap with a contact (normal and depth),
// ray casts, closest points. Boxes are oriented; capsules are a segment with a radius.

#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Vector.h"

namespace engine {

struct Contact {
    Vec3 normal;  // unit, pointing from the first shape to the second
    float depth = 0;
    Vec3 point;
};

struct Shape {
    enum class Kind { Sphere, Box, Capsule };
    Kind kind = Kind::Sphere;
    Vec3 center;
    Quat rotation;       // boxes
    Vec3 halfExtents;    // boxes
    float radius = 0;    // spheres and capsules
    Vec3 a, b;           // capsule segment ends

    static Shape sphere(Vec3 c, float r);
    static Shape box(Vec3 c, Quat rot, Vec3 half);
    static Shape capsule(Vec3 a, Vec3 b, float r);

    void bounds(Vec3& lo, Vec3& hi) const;
    // The point of the solid nearest p (p itself when inside).
    Vec3 closestPoint(Vec3 p) const;
    bool contains(Vec3 p) const;
    // First entry of the ray into the solid within maxDistance. A ray that starts inside hits nothing.
    bool raycast(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const;

    static bool overlap(const Shape& s1, const Shape& s2, Contact& out);
};

}  // namespace engine
