#pragma once
// Keeps the robot's gun arm pointing where the player looks: after every frame's updates the arm turns about
// its shoulder (`pivot`, in the character's space) to the target's (the camera's) pitch, lying along its local
// y axis as a cylinder does, `length` out from the pivot.

#include "platform/engine/core/GameObject.h"

class AimFollower : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Vec3 pivot;
    float length = 0.3f;

    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;
};
