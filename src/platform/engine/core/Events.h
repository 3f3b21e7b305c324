#pragma once
// Data carried by the engine's event callbacks.

#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector.h"

namespace engine {

class Collider;
class GameObject;

struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other collider (may be null for delivered collisions)
    Vec3 point;
    Vec3 relativeVelocity;
};

struct PointerEvent {
    Vec2 position;
    int pointerId = 0;
};

}  // namespace engine
