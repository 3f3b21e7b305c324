#pragma once
// A half-line: an origin and a unit direction.

#include "platform/engine/math/Vector.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Ray() = default;
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.normalized()) {}
    Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
