/*
 * Shows the burning effect and carries out the death of a flight object: sound, spawned effect,
 * then destruction. The flag deathStarted_ lets that sequence run once per object.
 */
#include "platform/kits/flight/FlightDamage.h"

#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/world/World.h"

namespace kits {

void FlightDamage::playOnFire() {
    if (onFire) onFire->setActive(true);
}

void FlightDamage::deathStep() {
    // The object is gone at the end of the frame; a second death in the same frame leaves no second effect.
    if (deathStarted_) return;
    deathStarted_ = true;
    engine::Audio::playClipAtPoint(deathSound.get(), transform().position());
    if (deathEffect) {
        // The effect is a separate copy with its own delayed destroy, so it outlasts the object
        // destroyed below. It takes its place and rotation from this object.
        engine::GameObject* fx =
            engine::instantiate(*deathEffect, transform().position(), transform().rotation());
        // Switched on explicitly, so a template kept inactive in the scene still yields a visible
        // effect.
        fx->setActive(true);
        engine::destroy(fx, deathEffectSeconds);
    }
    engine::destroy(gameObject());
}

void FlightDamage::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("hitPoints", hitPoints);
    v.field("maxHitPoints", maxHitPoints);
    v.field("hitSounds", hitSounds);
    v.field("onFire", onFire);
    v.field("deathEffect", deathEffect);
    v.field("deathEffectSeconds", deathEffectSeconds);
    v.field("deathSound", deathSound);
}

}  // namespace kits

TF_COMPONENT(kits::FlightDamage, [](auto& c) {
    c.method("ApplyFlightDamage", &kits::FlightDamage::ApplyFlightDamage);
    c.method("onFirePlaying", &kits::FlightDamage::onFirePlaying);
});
