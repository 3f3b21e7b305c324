/*
 * Steers by writing the transform directly: each update yaws first, then moves along the new
 * heading flattened to the ground, with height handled apart from pitch.
 */
#include "platform/kits/flight/FlightController.h"

#include <algorithm>

#include "platform/engine/core/Registration.h"
#include "platform/engine/input/VirtualAxes.h"
#include "platform/engine/time/Time.h"

namespace kits {

void FlightController::update() {
    if (!inputControlled) return;
    const float dt = engine::Time::deltaTime();
    engine::Vec2 move = rig ? rig->joystick() : engine::VirtualAxes::get(engine::VirtualAxes::kMove);
    engine::Vec2 aim = rig ? rig->aim() : engine::VirtualAxes::get(engine::VirtualAxes::kAim);
    // Both sticks can steer, but 0.8 plus 0.6 is held to 1, so the turn never exceeds turnRate.
    const float turn = std::clamp(move.x + aim.x, -1.0f, 1.0f);
    if (turn != 0) transform().rotate({0, turn * turnRate * dt, 0}, true);
    engine::Vec3 flat = transform().forward();
    flat.y = 0;
    // Normalizing keeps ground speed independent of pitch; a nearly vertical nose leaves too short
    // a vector to divide by.
    if (flat.length() > 1e-4f) flat = flat.normalized();
    engine::Vec3 p = transform().position() + flat * (move.y * speed * dt);
    p.y = std::max(floor, p.y + aim.y * climbRate * dt);
    transform().setPosition(p);
}

void FlightController::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("speed", speed);
    v.field("turnRate", turnRate);
    v.field("climbRate", climbRate);
    v.field("floor", floor);
    v.field("inputControlled", inputControlled);
    v.field("rig", rig);
}

}  // namespace kits

TF_COMPONENT(kits::FlightController);
