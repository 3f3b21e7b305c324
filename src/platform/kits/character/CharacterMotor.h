#pragma once
// The character kit's motor: walks its character, from the touch controls' "move" joystick and "aim" look when
// it is the player's (a rig is set), or where its AI steers it. It dies once: the first death marks it not alive
// and tells the character's health; later ones do nothing.

#include "platform/engine/core/GameObject.h"
#include "platform/kits/touch/TouchControlRig.h"

namespace kits {

class CharacterMotor : public engine::Component {
public:
    float walkSpeed = 4;     // world units per second
    float turnSpeed = 120;   // degrees per second at full aim
    engine::Ref<TouchControlRig> rig;  // the player's controls; none for an AI-driven character

    bool isAlive() const { return alive_; }
    void die();
    // Steers one frame along a world direction (y ignored), at walkSpeed × the frame's game-time step.
    void moveToward(engine::Vec3 direction);

    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    bool alive_ = true;
};

}  // namespace kits
