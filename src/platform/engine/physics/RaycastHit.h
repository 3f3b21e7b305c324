#pragma once
// What a ray cast found.

#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Ref<Collider> collider;  // weak: a stored hit tests its collider before use
    Vec3 point;
    Vec3 normal;
    float distance = 0;

    GameObject* gameObject() const;
    Rigidbody* rigidbody() const;
};

}  // namespace engine
