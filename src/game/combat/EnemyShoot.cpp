/*
 * Each physics step, distance checks against two targets decide where the enemy faces and, for a
 * Car, whether tempo's mover is paused and its weapons launched. Damage takes a separate path:
 * Gun::ConsumeBullet raises checkDeath and calls dead(), which passes the hit to tempo's health.
 * checkDeath and instance are static, so all enemies share them.
 */
#include "game/combat/EnemyShoot.h"

#include "game/state/SceneObjects.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/flight/WeaponController.h"
#include "platform/kits/waypoint/WaypointMover.h"

using sceneobjects::entry;

namespace {

// Distance to a watched target; a target that is gone (a destroyed jet) is never in range.
bool inRange(const engine::Ref<engine::GameObject>& target, engine::Vec3 from, float range) {
    // A reference that was assigned but now tests false belongs to a destroyed object, and must
    // not be dereferenced below.
    if (target.assigned() && !target) return false;
    return engine::distance(from, target->transform().position()) < range;
}

}  // namespace

void EnemyShoot::start() {
    instance = this;
    checkDeath = false;
}

void EnemyShoot::fixedUpdate() {
    const bool car = gameObject()->compareTag("Car");
    auto t0 = entry(Target, 0);
    auto t1 = entry(Target, 1);
    if (inRange(t0, transform().position(), playerDistance)) {
        if (car) {
            engine::Ref<kits::WaypointMover> mover(tempo->getComponent<kits::WaypointMover>());
            engine::Ref<kits::WeaponController> weapons(tempo->getComponent<kits::WeaponController>());
            mover->pause();
            weapons->LaunchWeapon();
        }
        transform().lookAt(t0->transform().position());
    }
    // Checked after the first target, so with both in range this one decides the final facing.
    if (inRange(t1, transform().position(), playerDistance)) {
        engine::Vec3 p = t1->transform().position();
        // Aiming at the enemy's own height keeps the turn level: from height 2, a target at (5, 9,
        // 0) is looked at as (5, 2, 0).
        p.y = transform().position().y;
        transform().lookAt(p);
    }
    // A destroyed first target also counts as out of range, so the car drives on once it is gone.
    if (!inRange(t0, transform().position(), playerDistance) && car) {
        tempo->transform().setRotation(engine::Quat::identity());
        engine::Ref<kits::WaypointMover> mover(tempo->getComponent<kits::WaypointMover>());
        mover->resume();
    }
}

void EnemyShoot::Die() { engine::destroy(gameObject(), 5); }

void EnemyShoot::dead() {
    // The flag is cleared when a car's health runs out and when any EnemyShoot starts, so a call
    // made without raising it first deals nothing.
    if (!checkDeath) return;
    engine::Log::normal("dead");
    engine::Ref<kits::CharacterHealth> health(tempo->getComponent<kits::CharacterHealth>());
    health->DealCharacterDamage(static_cast<float>(damage));
}

void EnemyShoot::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("Target", Target);
    v.field("playerDistance", playerDistance);
    v.field("tempo", tempo);
    v.field("damage", damage);
}

TF_COMPONENT(EnemyShoot, [](auto& c) {
    c.method("Die", &EnemyShoot::Die);
    c.method("dead", &EnemyShoot::dead);
});

TF_STATICS("EnemyShoot", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) { v.field("checkDeath", EnemyShoot::checkDeath); });
    s.property("instance", +[]() -> EnemyShoot* { return EnemyShoot::instance.get(); });
});
