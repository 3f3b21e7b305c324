#pragma once
// The character kit's visible bullet: flies its distance along its forward axis at its speed × the frame's
// game-time step, then delivers its hit to the struck object and destroys itself.
//
// The game's additions: `Cam_follow` and the activation and deactivation hooks with `OnDistroy`, defined by the
// game's combat code (game/combat/BulletHooks.cpp).

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/GameObject.h"
#include "platform/kits/character/CharacterHit.h"

namespace kits {

class Bullet : public engine::Component {
public:
    float speed = 150;     // world units per second
    float distance = 0;    // how far to fly
    float travelled = 0;
    engine::Ref<engine::GameObject> target;  // struck object (may be none: the bullet flies out and vanishes)
    CharacterHit hit;
    bool Cam_follow = false;
    engine::Ref<engine::AudioClip> impactSound;  // heard where it strikes (optional)

    void activated();
    void deactivated();
    void OnDistroy();

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    bool delivered_ = false;
};

}  // namespace kits
