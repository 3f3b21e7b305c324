#pragma once
// The character kit's health component, carried by the robot form, the zombies and the enemy vehicles.
// This is its data: current and maximum health, the damage multiplier, the taking-damage switch and the dead
// flag. Hit handling, the motor and the notifications build on these fields.

#include "platform/engine/core/Component.h"

namespace kits {

class CharacterHealth : public engine::Component {
public:
    float health = 100;
    float maxHealth = 100;
    float damageMultiplier = 1;
    bool takingDamage = true;
    bool dead = false;

    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace kits
