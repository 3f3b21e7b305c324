/*
 * Fires copies of a projectile template under two limits, a time gate between shots and a
 * magazine. Shoot spends a round and, on the last one, books a reload time; update refills the
 * magazine once game time reaches it.
 */
#include "platform/kits/flight/WeaponLauncher.h"

#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"

namespace kits {

void WeaponLauncher::update() {
    if (reloadDue_ >= 0 && engine::Time::timeAsDouble() >= reloadDue_) {
        ammo = magazine;
        // Below zero means no reload is booked, so the refill runs once per emptied magazine.
        reloadDue_ = -1;
    }
}

bool WeaponLauncher::Shoot() {
    const double now = engine::Time::timeAsDouble();
    if (now < nextShotAt_ || ammo <= 0) return false;
    // A rate of 5 gives a 0.2 s wait; a rate of 0 or less adds no wait.
    nextShotAt_ = now + (fireRate > 0 ? 1.0 / fireRate : 0);
    --ammo;
    ++shots_;
    if (ammo <= 0) reloadDue_ = now + reloadTime;
    engine::Transform& from = muzzle ? muzzle->transform() : transform();
    engine::Audio::playClipAtPoint(launchSound.get(), from.position());
    if (!projectile) return true;
    engine::GameObject* copy =
        engine::instantiate(*projectile->gameObject(), from.position(), from.rotation());
    // Set before activation, so a copy of an inactive template knows its owner before it starts to
    // run.
    if (auto* p = copy->getComponent<FlightProjectile>()) p->owner = owner ? owner.get() : gameObject()->root();
    copy->setActive(true);
    return true;
}

void WeaponLauncher::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("fireRate", fireRate);
    v.field("ammo", ammo);
    v.field("magazine", magazine);
    v.field("reloadTime", reloadTime);
    v.field("projectile", projectile);
    v.field("muzzle", muzzle);
    v.field("owner", owner);
    v.field("active", active);
    v.field("launchSound", launchSound);
}

}  // namespace kits

TF_COMPONENT(kits::WeaponLauncher, [](auto& c) {
    c.method("Shoot", &kits::WeaponLauncher::Shoot);
    c.method("shots", &kits::WeaponLauncher::shots);
});
