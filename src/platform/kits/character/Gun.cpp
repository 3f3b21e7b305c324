#include "platform/kits/character/Gun.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/Bullet.h"

namespace kits {

// Remembers the template the gun started with, since the bullet field can change later.
void Gun::start() { SimpleBullet_ = bullet; }

void Gun::onEnable() { setbullets(); }

void Gun::update() {
    if (reloadDue_ >= 0 && engine::Time::timeAsDouble() >= reloadDue_) {
        const int moved = std::min(magazineSize - loaded, reserve);
        loaded += moved;
        reserve -= moved;
        reloadDue_ = -1;
        // The display shows the loaded rounds again, as when the gun is drawn.
        setbullets();
    }
    if (!rig || !rig->isActiveAndEnabled()) return;
    // With a sight the muzzle follows the crosshair; without one the look's y tilts it (the body's turn
    // comes from the motor).
    // An aim set by code (a test, a scripted shot) holds until the player looks again.
    if (rig->aim().x != 0 || rig->aim().y != 0) aimedByCode_ = false;
    if (sight && !aimedByCode_) {
        aimMuzzle(sightPoint());
    } else if (const float look = rig->aim().y; look != 0) {
        pitch_ = std::clamp(pitch_ - look * pitchSpeed * engine::Time::deltaTime(), -60.0f, 60.0f);
        (muzzle ? muzzle->transform() : transform()).setLocalRotation(engine::Quat::euler(pitch_, 0, 0));
    }
    if (rig->getButtonDown(reloadButton)) reload();
    if (rig->getButton(fireButton)) fire();
}

void Gun::aimAt(engine::Vec3 point) {
    aimedByCode_ = true;
    aimMuzzle(point);
}

void Gun::aimMuzzle(engine::Vec3 point) {
    engine::Transform& aim = muzzle ? muzzle->transform() : transform();
    const engine::Vec3 to = point - aim.position();
    if (to.length() > 1e-4f) aim.setRotation(engine::Quat::lookRotation(to));
}

void Gun::aimAtObject(engine::GameObject* target) {
    if (!target) return;
    engine::Vec3 point = target->transform().position();
    if (auto* c = target->getComponent<engine::Collider>()) {
        engine::Vec3 lo, hi;
        c->bounds(lo, hi);
        // The middle of the bounds is used because an object's position need not be at its centre.
        point = (lo + hi) * 0.5f;
    }
    aimAt(point);
}

void Gun::reload() {
    if (reloadDue_ >= 0 || reserve <= 0 || loaded >= magazineSize) return;
    reloadDue_ = engine::Time::timeAsDouble() + reloadTime;
    engine::Audio::playClipAtPoint(reloadSound.get(), transform().position());
}

float Gun::kickLeft() const {
    return std::max(kickNow_ - kickRecovery * static_cast<float>(engine::Time::timeAsDouble() - kickAt_), 0.0f);
}

float Gun::currentSpread() const { return std::min(spread + kickLeft(), maxSpread) * spreadScale; }

engine::Vec3 Gun::sightPoint() const {
    const engine::Transform& eye = sight->transform();
    const engine::Vec3 origin = eye.position(), dir = eye.forward();
    engine::GameObject* self = const_cast<Gun*>(this)->gameObject()->root();
    engine::Physics::raycastAll(origin, dir, hits_, range, false);
    for (const auto& h : hits_) {
        engine::GameObject* go = h.gameObject();
        if (go && go->root() != self) return h.point;
    }
    return origin + dir * range;
}

bool Gun::fire() {
    const double now = engine::Time::timeAsDouble();
    if (now < nextShotAt_ || reloadDue_ >= 0) return false;
    if (loaded <= 0) {
        // The trigger clicks at the gun's rate while it is pulled on nothing.
        nextShotAt_ = now + (fireRate > 0 ? 1.0 / fireRate : 0);
        engine::Audio::playClipAtPoint(emptySound.get(), transform().position());
        return false;
    }
    // The crosshair may have moved since this frame's aim (the camera turns after the gun in a frame).
    if (sight && !aimedByCode_) aimMuzzle(sightPoint());
    nextShotAt_ = now + (fireRate > 0 ? 1.0 / fireRate : 0);
    ++shotsFired_;

    engine::Transform& aim = muzzle ? muzzle->transform() : transform();
    engine::Audio::playClipAtPoint(shotSound.get(), aim.position());
    const engine::Vec3 origin = aim.position();
    engine::Vec3 dir = aim.forward();
    // Through a sight the shot's ray leaves from the eye along the crosshair (a muzzle pressed into a zombie
    // at arm's length would start inside it and miss); what lies between the eye and the muzzle is passed over.
    const bool throughSight = sight && !aimedByCode_;
    engine::Vec3 rayFrom = origin;
    float skip = 0;
    if (throughSight) {
        rayFrom = sight->transform().position();
        dir = sight->transform().forward();
        skip = std::max(engine::dot(origin - rayFrom, dir) - 1.0f, 0.0f);
    }
    if (!aimedByCode_) {
        // Uniform over the cone's disc: a random turn round the aim, tipped by the root of a random share.
        if (const float cone = currentSpread(); cone > 0) {
            const float tip = cone * std::sqrt(engine::Random::value());
            const float round = engine::Random::range(0.0f, 360.0f);
            const engine::Quat stray = engine::Quat::angleAxis(round, dir) * engine::Quat::angleAxis(tip, aim.right());
            dir = (stray * dir).normalized();
        }
        kickNow_ = std::min(kickLeft() + kick, maxSpread);
        kickAt_ = now;
    }
    lastShot_ = {};
    engine::RaycastHit hit;
    // The ray must not stop inside the shooter's own colliders.
    engine::Physics::raycastAll(rayFrom, dir, hits_, range + skip, false);
    engine::GameObject* self = gameObject()->root();
    for (auto& h : hits_) {
        engine::GameObject* go = h.gameObject();
        if (!go || go->root() == self || h.distance < skip) continue;
        lastShot_.struck = true;
        lastShot_.target = go;
        lastShot_.point = h.point;
        lastShot_.distance = engine::distance(origin, h.point);
        break;
    }

    ConsumeBullet();
    CharacterHit record{damage, lastShot_.point, gameObject()};
    if (bullet) ChooseShotBullet(lastShot_.target.get());
    // The choice may leave no template (a gun fired before its first frame has none remembered yet).
    if (bullet) {
        const engine::Vec3 end = lastShot_.struck ? lastShot_.point : rayFrom + dir * (range + skip);
        engine::Vec3 toward = end - origin;
        const engine::Quat rot = toward.length() > 1e-4f ? engine::Quat::lookRotation(toward) : aim.rotation();
        engine::GameObject* copy = engine::instantiate(*bullet->gameObject(), origin, rot);
        copy->setActive(false);
        if (auto* b = copy->getComponent<Bullet>()) {
            b->distance = lastShot_.struck ? lastShot_.distance : range;
            b->target = lastShot_.target;
            b->hit = record;
            if (!b->impactSound) b->impactSound = impactSound;
        }
        copy->setActive(true);
    } else if (lastShot_.struck && lastShot_.target) {
        engine::Audio::playClipAtPoint(impactSound.get(), lastShot_.point);
        deliverHit(*lastShot_.target, record);
    }
    if (loaded <= 0) reload();
    return true;
}

void Gun::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("muzzle", muzzle);
    v.field("fireRate", fireRate);
    v.field("loaded", loaded);
    v.field("magazineSize", magazineSize);
    v.field("reserve", reserve);
    v.field("reloadTime", reloadTime);
    v.field("damage", damage);
    v.field("range", range);
    v.field("bullet", bullet);
    v.field("rig", rig);
    v.field("pitchSpeed", pitchSpeed);
    v.field("sight", sight);
    v.field("spread", spread);
    v.field("kick", kick);
    v.field("kickRecovery", kickRecovery);
    v.field("maxSpread", maxSpread);
    v.field("fireButton", fireButton);
    v.field("reloadButton", reloadButton);
    v.field("enemy", enemy);
    v.field("FollowCam_Bullet", FollowCam_Bullet);
    v.field("shotSound", shotSound);
    v.field("reloadSound", reloadSound);
    v.field("emptySound", emptySound);
    v.field("impactSound", impactSound);
}

}  // namespace kits

TF_COMPONENT(kits::Gun, [](auto& c) {
    c.method("fire", &kits::Gun::fire);
    c.method("reload", &kits::Gun::reload);
    c.method("aimAt", &kits::Gun::aimAt);
    c.method("aimAtObject", &kits::Gun::aimAtObject);
    c.method("setbullets", &kits::Gun::setbullets);
    c.method("ConsumeBullet", &kits::Gun::ConsumeBullet);
    c.method("shotsFired", &kits::Gun::shotsFired);
});
