/*
 * Flies a projectile straight ahead and ends it on its first valid strike or when its lifetime
 * runs out. Strikes come from the ray swept in update or from the engine's collision callback;
 * both meet in impact, where spent_ lets only one count.
 */
#include "platform/kits/flight/FlightProjectile.h"

#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"

namespace kits {

void FlightProjectile::impact(const engine::Collision& collision) {
    if (spent_) return;
    // Set before the game's hook runs, so a collision reported during it or later in the frame
    // cannot deal the hit twice.
    spent_ = true;
    engine::Audio::playClipAtPoint(impactSound.get(), transform().position());
    ProjectileImpact(collision);
    engine::destroy(gameObject());
}

void FlightProjectile::onCollisionEnter(const engine::Collision& collision) {
    // Roots are compared, so touching any part of the owner's hierarchy is ignored.
    if (collision.gameObject && owner && collision.gameObject->root() == owner->root()) return;
    impact(collision);
}

void FlightProjectile::update() {
    if (spent_) return;
    const float dt = engine::Time::deltaTime();
    age_ += dt;
    const float step = speed * dt;
    const engine::Vec3 from = transform().position();
    const engine::Vec3 dir = transform().forward();
    // The path of this frame is swept by a ray, so a fast projectile cannot pass through a thin target.
    engine::GameObject* ownerRoot = owner ? owner->root() : nullptr;
    // The ray is only as long as this frame's move: speed 60 over 0.05 s sweeps 3 units.
    engine::Physics::raycastAll(from, dir, hits_, step, false);
    for (auto& h : hits_) {
        engine::GameObject* go = h.gameObject();
        if (!go || go->root() == gameObject()->root() || (ownerRoot && go->root() == ownerRoot)) continue;
        engine::Collision c;
        c.gameObject = go;
        c.collider = h.collider.get();
        c.point = h.point;
        c.relativeVelocity = dir * speed;
        // A strike returns before the move and the lifetime check, so a hit in the final frame
        // still counts.
        impact(c);
        return;
    }
    transform().setPosition(from + dir * step);
    if (age_ >= lifetime) {
        spent_ = true;
        engine::destroy(gameObject());
    }
}

void FlightProjectile::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("damage", damage);
    v.field("owner", owner);
    v.field("speed", speed);
    v.field("lifetime", lifetime);
    v.field("impactSound", impactSound);
}

}  // namespace kits

TF_COMPONENT(kits::FlightProjectile);
