#pragma once
// The physics step (frame step 4, once per fixed step of game time; none while the time scale is 0):
//  1. moves every live rigid body (gravity, forces, velocity, drag);
//  2. finds overlapping collider pairs. A pair counts only when at least one side has a rigid body; two
//     colliders of the same body never pair. A pair with a trigger is a trigger contact; two solid colliders
//     with at least one dynamic (non-kinematic) body are pushed apart along the contact normal, the shallower
//     way, and lose their approaching velocity. Pairs are taken in creation order of their colliders (the
//     older side first), which fixes the order of pushes and events;
//  3. delivers the events: trigger exits (pairs that ended, also because one side was switched off or left
//     the hierarchy; a side that was destroyed gets nothing and is not reported), then trigger entries and
//     collision starts (pairs new in this step). Each goes to the enabled components of both colliders'
//     objects, and of their bodies' objects where those differ, naming the other collider.
//
// Candidate pairs come from the world's collider index (PhysicsWorld), which keeps them between steps. A
// step that adds nothing allocates nothing: the lists below keep their room.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/world/FrameHook.h"

namespace engine {

class PhysicsWorld;
class World;

class PhysicsSystem : public FrameHook {
public:
    explicit PhysicsSystem(World& world);
    void physicsStep(float fixedStep) override;

    // Pairs in contact after the last step (triggers and collisions).
    std::size_t contactCount() const { return pairs_.size(); }
    long long stepCount() const { return steps_; }

private:
    struct Pair {
        ObjectRef a, b;  // a is the older collider
        std::uint64_t serialA = 0, serialB = 0;
        bool trigger = false;
    };
    struct NewContact {
        Vec3 point;
        Vec3 velocityA, velocityB;
    };

    void contactPass(PhysicsWorld& pw);
    void deliver();

    World& world_;
    std::vector<Pair> pairs_;  // in contact after the last step, in delivery order
    long long steps_ = 0;

    // Room kept from step to step.
    std::vector<Pair> current_;
    std::vector<NewContact> contacts_;  // one per current pair
    std::vector<char> wentOn_;  // per pair of the last step
    std::vector<char> isNew_;   // per pair of this step
};

}  // namespace engine
