#pragma once
// The flight kit's projectile: flies along its forward axis at its speed, and the first collider its path
// crosses (not its owner's) is a collision, passed to `ProjectileImpact` (defined by the game's combat code,
// game/combat/FlightProjectileHooks.cpp); then it is gone. It also vanishes after its lifetime.

#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Events.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/RaycastHit.h"

namespace kits {

class FlightProjectile : public engine::Component {
public:
    int damage = 20;
    engine::Ref<engine::GameObject> owner;
    float speed = 120;    // world units per second
    float lifetime = 3;   // seconds of game time
    engine::Ref<engine::AudioClip> impactSound;  // heard where it strikes (optional)

    void ProjectileImpact(const engine::Collision& collision);

    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    void impact(const engine::Collision& collision);
    float age_ = 0;
    bool spent_ = false;
    std::vector<engine::RaycastHit> hits_;  // of this frame's sweep, kept so a frame allocates nothing
};

}  // namespace kits
