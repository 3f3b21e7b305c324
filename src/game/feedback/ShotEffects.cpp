/*
 * Draws each shot of the gun on the same object by moving three prepared objects into place and
 * showing them for a short time. A change in the gun's shot count triggers the placing, from the
 * muzzle and the gun's record of its last shot. Visibility is worked out every frame from the time
 * since that shot, so a new shot simply restarts all three.
 */
#include "game/feedback/ShotEffects.h"

#include <algorithm>

#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"
#include "platform/kits/character/Gun.h"

namespace {
void setShown(engine::GameObject* g, bool shown) {
    if (g && g->activeSelf() != shown) g->setActive(shown);
}
}  // namespace

void ShotEffects::start() {
    // Shots fired before this point are taken as already shown.
    if (auto* gun = getComponent<kits::Gun>()) shots_ = gun->shotsFired();
    setShown(flash.get(), false);
    setShown(streak.get(), false);
    setShown(impact.get(), false);
}

void ShotEffects::lateUpdate() {
    auto* gun = getComponent<kits::Gun>();
    if (!gun) return;
    const float now = engine::Time::time();
    if (gun->shotsFired() != shots_) {
        shots_ = gun->shotsFired();
        shotAt_ = now;
        const auto& shot = gun->lastShot();
        // Without a muzzle object, the effects start from this component's own transform.
        const engine::Transform& muzzle = gun->muzzle ? gun->muzzle->transform() : transform();
        const engine::Vec3 from = muzzle.position();
        landed_ = shot.struck;
        const engine::Vec3 to = shot.struck ? shot.point : from + muzzle.forward() * streakReach;
        const engine::Vec3 along = to - from;
        const float length = along.length();
        // A streak of almost no length has no usable direction to turn to, so its old placement is
        // kept.
        if (streak && length > 0.01f) {
            // Centred halfway and scaled along z by the distance, so a mesh one unit long reaches
            // from the muzzle to the end point.
            streak->transform().setPosition(from + along * 0.5f);
            streak->transform().setRotation(engine::Quat::lookRotation(along));
            streak->transform().setLocalScale({streakWidth, streakWidth, length});
        }
        if (impact) impact->transform().setPosition(to);
        if (flash) flash->transform().setRotation(muzzle.rotation());
    }
    const float since = now - shotAt_;
    setShown(flash.get(), since < flashSeconds);
    setShown(streak.get(), since < streakSeconds);
    // A shot that struck nothing shows no puff, though the object was still moved to the streak's
    // far end.
    setShown(impact.get(), landed_ && since < impactSeconds);
    // The puff grows as it fades.
    if (impact && landed_ && since < impactSeconds) {
        // The size runs from 0.15 to 0.65; halfway through impactSeconds it is 0.4.
        const float s = 0.15f + 0.5f * std::clamp(since / impactSeconds, 0.0f, 1.0f);
        impact->transform().setLocalScale({s, s, s});
    }
}

void ShotEffects::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("flash", flash);
    v.field("streak", streak);
    v.field("impact", impact);
    v.field("flashSeconds", flashSeconds);
    v.field("streakSeconds", streakSeconds);
    v.field("impactSeconds", impactSeconds);
    v.field("streakWidth", streakWidth);
    v.field("streakReach", streakReach);
}

TF_COMPONENT(ShotEffects);
