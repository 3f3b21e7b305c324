/*
 * Each frame sets the solver from the AI's firing state, then lets lost health override it;
 * FullBodyIK and CharacterHealth are looked up on this same object.
 */
#include "game/combat/IKHandle.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterAI.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/FullBodyIK.h"

void IKHandle::update() {
    engine::Ref<kits::FullBodyIK> ik(getComponent<kits::FullBodyIK>());
    ik->setEnabled(!kits::CharacterAI::firing());
    engine::Ref<kits::CharacterHealth> health(getComponent<kits::CharacterHealth>());
    if (health->health > 0) return;
    // Needed after the first setting, which turns the solver on for a dead character too whenever
    // no AI is firing.
    ik->setEnabled(false);
    // Asked again every frame while dead; the first request decides when it goes.
    if (removalRequested_) return;
    removalRequested_ = true;
    engine::destroy(gameObject(), 5);
}

TF_COMPONENT(IKHandle);
