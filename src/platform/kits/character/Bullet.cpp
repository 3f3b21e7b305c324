/*
 * Moves a bullet by counting distance instead of testing for collisions, so the target and its hit
 * must be set before the flight ends.
 */
#include "platform/kits/character/Bullet.h"

#include <algorithm>

#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"

namespace kits {

void Bullet::onEnable() {
    travelled = 0;
    activated();
}

void Bullet::onDisable() { deactivated(); }

void Bullet::update() {
    if (delivered_) return;
    // The last step is cut to land on the end point: speed 150 over 0.02 s gives 3 units, but with
    // 9 of 10 travelled only 1 is left.
    const float step = std::min(speed * engine::Time::deltaTime(), std::max(0.0f, distance - travelled));
    transform().setPosition(transform().position() + transform().forward() * step);
    travelled += step;
    if (travelled < distance) return;
    // Set before the delivery, so no later update can deliver the hit again.
    delivered_ = true;
    if (target) {
        engine::Audio::playClipAtPoint(impactSound.get(), transform().position());
        deliverHit(*target, hit);
    }
    engine::destroy(gameObject());
}

void Bullet::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("speed", speed);
    v.field("distance", distance);
    v.field("travelled", travelled);
    v.field("target", target);
    v.field("Cam_follow", Cam_follow);
    v.field("impactSound", impactSound);
}

}  // namespace kits

TF_COMPONENT(kits::Bullet, [](auto& c) { c.method("OnDistroy", &kits::Bullet::OnDistroy); });
