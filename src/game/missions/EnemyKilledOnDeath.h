#pragma once
// Sits on an enemy of a kill objective and counts its death once in the objective chain
// (ObjectiveHandler.EnemyKilled). The character kit's health component has no death notification yet, so the
// death is read from it: its dead flag, or health at 0 or below. The check is one comparison per frame, after
// the frame's hits (late update), and once more when the enemy is hidden, so a death that hides the body in
// the same frame still counts.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/kits/character/CharacterHealth.h"

class EnemyKilledOnDeath : public engine::Component {
public:
    void start() override;
    void lateUpdate() override;
    void onDisable() override;

    bool reported() const { return reported_; }

private:
    void check();

    engine::Ref<kits::CharacterHealth> health_;
    bool reported_ = false;
};
