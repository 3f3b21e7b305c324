/*
 * Moves and turns a character, from the rig's sticks in update or along a direction passed to
 * moveToward. Both paths scale by the frame's time step and stop once die has cleared the alive
 * flag.
 */
#include "platform/kits/character/CharacterMotor.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"
#include "platform/kits/character/CharacterHealth.h"

namespace kits {

void CharacterMotor::die() {
    if (!alive_) return;
    // Cleared before health is told, so a die call coming back from there returns at once.
    alive_ = false;
    if (auto* h = getComponent<CharacterHealth>()) h->motorDied();
}

void CharacterMotor::moveToward(engine::Vec3 direction) {
    if (!alive_) return;
    direction.y = 0;
    if (direction.length() < 1e-4f) return;
    // Normalizing makes the speed independent of how far away the goal is: at walkSpeed 4 and a
    // 0.02 s frame, the step is 0.08 units.
    direction = direction.normalized();
    transform().setPosition(transform().position() + direction * (walkSpeed * engine::Time::deltaTime()));
    transform().setRotation(engine::Quat::lookRotation(direction));
}

void CharacterMotor::update() {
    if (!alive_ || !rig || !rig->isActiveAndEnabled()) return;
    const engine::Vec2 move = rig->joystick();
    const engine::Vec2 aim = rig->aim();
    const float dt = engine::Time::deltaTime();
    // Turning comes first, so the step below follows the new heading.
    if (aim.x != 0) transform().rotate({0, aim.x * turnSpeed * dt, 0}, true);
    if (move.x != 0 || move.y != 0) {
        // The stick's length scales the pace: (0, 0.5) walks forward at half walkSpeed.
        const engine::Vec3 step = transform().forward() * move.y + transform().right() * move.x;
        transform().setPosition(transform().position() + step * (walkSpeed * dt));
    }
}

void CharacterMotor::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("walkSpeed", walkSpeed);
    v.field("turnSpeed", turnSpeed);
    v.field("rig", rig);
}

}  // namespace kits

TF_COMPONENT(kits::CharacterMotor, [](auto& c) {
    c.method("die", &kits::CharacterMotor::die);
    c.method("isAlive", &kits::CharacterMotor::isAlive);
});
