#pragma once
// Where a collider or rigid body is entered in its world's physics index. A copy (template instantiation)
// starts out entered nowhere: the copy enters on its own when it becomes live.

namespace engine {

class PhysicsWorld;

struct PhysicsMembership {
    PhysicsWorld* world = nullptr;
    int entry = -1;

    PhysicsMembership() = default;
    PhysicsMembership(const PhysicsMembership&) {}
    PhysicsMembership& operator=(const PhysicsMembership&) { return *this; }
};

}  // namespace engine
