#pragma once
// The finishing step on an enemy: a touch of the player's hand ("PlayerHand") on the enemy's trigger volume
// finishes it when its health bar is empty, once.

#include <vector>

#include "platform/engine/core/GameObject.h"

class ShooterHealth : public engine::Component {
public:
    engine::Ref<engine::GameObject> HealthBar;  // carries the enemy's health-bar image
    std::vector<engine::Ref<engine::GameObject>> Target;  // not used

    void onTriggerEnter(engine::Collider& other) override;
    void EnemyHealth();

    void visitFields(engine::FieldVisitor& v) override;
};
