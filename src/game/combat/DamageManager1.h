#pragma once
// A simple integer hit-point holder: starting hit points by tag, a random hit sound per accepted hit, and a
// death that fails the level when the holder is the player.

#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/GameObject.h"

class DamageManager1 : public engine::Component {
public:
    std::vector<engine::Ref<engine::AudioClip>> HitSound;
    engine::Ref<engine::GameObject> Effect;  // in the data; not used here
    int HP = 100;

    void onEnable() override;
    void start() override;
    void ApplyDamage(int damage);
    void Dead();
    bool armed() const { return checkonetime; }

    void visitFields(engine::FieldVisitor& v) override;

private:
    bool checkonetime = false;
};
