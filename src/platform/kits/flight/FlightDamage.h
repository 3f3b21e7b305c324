#pragma once
// The flight kit's damage component, carried by the jet form and the flying enemies: hit points and maximum,
// hit sounds, an on-fire effect and the death step (death effect at the object's place, object destroyed).
//
// What a hit does to whom is the game's: `ApplyFlightDamage` is defined by the game's combat code
// (game/combat/FlightDamageHooks.cpp).

#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/GameObject.h"

namespace kits {

class FlightDamage : public engine::Component {
public:
    float hitPoints = 100;
    float maxHitPoints = 100;
    std::vector<engine::Ref<engine::AudioClip>> hitSounds;
    engine::Ref<engine::GameObject> onFire;       // effect object, shown when it plays (optional)
    engine::Ref<engine::GameObject> deathEffect;  // template spawned where the object dies (optional)
    float deathEffectSeconds = 3;                 // how long the spawned effect stays
    engine::Ref<engine::AudioClip> deathSound;    // heard where it dies (optional)

    void ApplyFlightDamage(int damage, engine::GameObject* killer);
    void playOnFire();
    void deathStep();
    bool onFirePlaying() const { return onFire && onFire->activeSelf(); }

    void visitFields(engine::FieldVisitor& v) override;

private:
    bool deathStarted_ = false;
};

}  // namespace kits
