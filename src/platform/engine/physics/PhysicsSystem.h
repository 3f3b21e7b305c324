#pragma once
// The physics step (frame step 4, once per fixed step of game time; none while the time scale is 0):
//  1. moves every live rigid body (gravity, forces, velocity, drag);
//  2. finds overlapping collider pairs. A pair counts only when at least one side has a rigid body; two
//     colliders of the same body never pair. A pair with a trigger is a trigger contact; two solid colliders
//     with at least one dynamic (non-kinematic) body are pushed apart along the contact normal, the shallower
//     way, and lose their approaching velocity;
//  3. delivers the events: trigger exits (pairs that ended, also because one side was switched off or left
//     the hierarchy; a side that was destroyed gets nothing and is not reported), then trigger entries and
//     collision starts (pairs new in this step). Each goes to the enabled components of both colliders'
//     objects, and of their bodies' objects where those differ, naming the other collider.

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine/core/Ref.h"
#include "platform/engine/world/FrameHook.h"

namespace engine {

class Collider;

class PhysicsSystem : public FrameHook {
public:
    PhysicsSystem();
    void physicsStep(float fixedStep) override;

    // Pairs in contact after the last step (triggers and collisions).
    std::size_t contactCount() const { return pairs_.size(); }
    long long stepCount() const { return steps_; }

private:
    struct Pair {
        ObjectRef a, b;
        const Collider* ka = nullptr;
        const Collider* kb = nullptr;
        bool trigger = false;
    };
    std::vector<Pair> pairs_;  // in contact after the last step, in delivery order
    long long steps_ = 0;
};

}  // namespace engine
