/*
 * Routes a hit to the struck object's health, limits its hit sound and reports health changes.
 * deliverHit looks for character health first and flight damage second. On the character path it
 * fills the shared LastHit record around the call to CharacterHitTaken, which applies the damage
 * and then redraws the bar.
 */
#include "platform/kits/character/CharacterHealth.h"

#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"
#include "platform/kits/character/CharacterMotor.h"
#include "platform/kits/flight/FlightDamage.h"

namespace kits {

void CharacterHealth::playSound(const engine::Ref<engine::AudioClip>& clip) {
    if (!clip) return;
    // The test is on the field's address, not the clip, so callers must pass hitSound itself; a
    // copy of the reference would skip the gap. After a blow heard at 10.0, one at 10.1 is silent
    // and one at 10.25 plays.
    if (&clip == &hitSound) {
        const double now = engine::Time::timeAsDouble();
        if (hitSoundAt_ >= 0 && now - hitSoundAt_ < kHitSoundGap) return;
        hitSoundAt_ = now;
    }
    engine::Audio::playClipAtPoint(clip.get(), transform().position());
}

void deliverHit(engine::GameObject& target, const CharacterHit& hit) {
    if (auto* h = target.getComponent<CharacterHealth>()) {
        // Read before the damage lands, so striking a character that is already dead never counts
        // as a kill.
        const bool wasAlive = !h->dead && h->health > 0;
        LastHit::source = hit.source;
        LastHit::target = &target;
        LastHit::sourcePosition = hit.source ? hit.source->transform().position() : hit.point;
        h->CharacterHitTaken(hit);
        LastHit::killed = wasAlive && (h->dead || !(h->health > 0));
        // Raised last, once killed is settled, so a reader that sees a new serial finds the whole
        // record filled in.
        ++LastHit::serial;
    } else if (auto* f = target.getComponent<FlightDamage>()) {
        // The cast drops the fraction, so 12.9 damage arrives as 12. LastHit stays untouched on
        // this path.
        f->ApplyFlightDamage(static_cast<int>(hit.damage), hit.source.get());
    }
}

// A motor on the same object belongs to this character unless the scene named one; a motor added after this
// component is found when the character first runs.
void CharacterHealth::awake() {
    if (!motor.assigned()) motor = getComponent<CharacterMotor>();
}

void CharacterHealth::start() {
    if (!motor.assigned()) motor = getComponent<CharacterMotor>();
}

void CharacterHealth::notifyHealth() {
    if (notifiedOnce_ && lastNotified_ == health) return;
    notifiedOnce_ = true;
    lastNotified_ = health;
    // Walks a copy, so a listener may add or remove listeners while being told.
    for (auto& fn : std::vector(healthChanged)) fn(health);
}

void CharacterHealth::CharacterHitTaken(const CharacterHit& hit) {
    DealCharacterDamage(hit.damage);
    if (bar) bar->setFillAmount(health / maxHealth);
}

void CharacterHealth::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("health", health);
    v.field("maxHealth", maxHealth);
    v.field("damageMultiplier", damageMultiplier);
    v.field("takingDamage", takingDamage);
    v.field("dead", dead);
    v.field("motor", motor);
    v.field("bar", bar);
    v.field("particles", particles);
    v.field("hitSound", hitSound);
    v.field("deathSound", deathSound);
}

}  // namespace kits

TF_COMPONENT(kits::CharacterHealth, [](auto& c) {
    c.method("DealCharacterDamage", &kits::CharacterHealth::DealCharacterDamage);
    c.method("CharacterDied", &kits::CharacterHealth::CharacterDied);
});
