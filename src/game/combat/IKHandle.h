#pragma once
// Guards an enemy's inverse kinematics: the solver is on exactly while no AI is firing, and off once the
// character's health is gone, when the enemy is removed 5 seconds later.

#include "platform/engine/core/Component.h"

class IKHandle : public engine::Component {
public:
    void update() override;

private:
    bool removalRequested_ = false;
};
