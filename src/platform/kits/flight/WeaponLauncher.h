#pragma once
// One of the flight kit's weapons: launches copies of its projectile template from its muzzle at its fire rate,
// with a magazine that reloads after `reloadTime` seconds of game time once empty.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/GameObject.h"
#include "platform/kits/flight/FlightProjectile.h"

namespace kits {

class WeaponLauncher : public engine::Component {
public:
    float fireRate = 5;  // shots per second
    int ammo = 30;
    int magazine = 30;
    float reloadTime = 2;
    engine::Ref<FlightProjectile> projectile;
    engine::Ref<engine::GameObject> muzzle;  // the launcher's own object when unset
    engine::Ref<engine::GameObject> owner;   // who the projectiles belong to; the launcher's root when unset
    bool active = false;                     // the controller's selected weapon
    engine::Ref<engine::AudioClip> launchSound;  // heard at the muzzle on each launch (optional)

    // One launch if the rate and the magazine allow it; true when a projectile left.
    bool Shoot();
    int shots() const { return shots_; }

    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    double nextShotAt_ = 0;
    double reloadDue_ = -1;
    int shots_ = 0;
};

}  // namespace kits
