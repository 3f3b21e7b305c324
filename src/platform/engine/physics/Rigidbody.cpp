/*
 * Gathers forces between steps and turns them into velocity, position and rotation in integrate.
 * Lasting forces wait in two pending sums until the next step, while impulses change the
 * velocities at once. The lifecycle callbacks and the destructor pass on to PhysicsWorld, which
 * lists the live bodies.
 */
#include "platform/engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Registration.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

TF_COMPONENT(Rigidbody, [](auto& c) {
    // The cast picks the overload with one argument, which uses ForceMode::Force.
    c.method("addForce", static_cast<void (Rigidbody::*)(Vec3)>(&Rigidbody::addForce));
    c.method("addImpulse", &Rigidbody::addImpulse);
    c.method("addTorque", static_cast<void (Rigidbody::*)(Vec3)>(&Rigidbody::addTorque));
    c.method("movePosition", &Rigidbody::movePosition);
    c.method("setVelocity", &Rigidbody::setVelocity);
    c.method("getVelocity", &Rigidbody::getVelocity);
});

namespace {
constexpr float kMinMass = 1e-7f;
// Zero, negative and NaN masses all fail the comparison and become kMinMass, so the divisions
// below stay finite for ordinary forces.
float safeMass(float m) { return m > kMinMass ? m : kMinMass; }
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}  // namespace

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    switch (mode) {
        // A force of 10 on a mass of 2 adds 5 here, which a step of 0.02 turns into 0.1 of
        // velocity. As an Impulse the same 10 adds the full 5 at once.
        case ForceMode::Force: pendingAcceleration_ += force / safeMass(mass); break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: velocity += force / safeMass(mass); break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    // A unit-inertia body: good enough for debris spinning away.
    switch (mode) {
        case ForceMode::Force: pendingAngular_ += torque / safeMass(mass); break;
        case ForceMode::Acceleration: pendingAngular_ += torque; break;
        case ForceMode::Impulse: angularVelocity += torque / safeMass(mass); break;
        case ForceMode::VelocityChange: angularVelocity += torque; break;
    }
}

Rigidbody::~Rigidbody() { PhysicsWorld::bodyDeleted(*this); }

void Rigidbody::onEnable() { PhysicsWorld::addBody(*this); }
void Rigidbody::onDisable() { PhysicsWorld::removeBody(*this); }
void Rigidbody::onDestroy() {
    // A body destroyed while switched off was nobody's attachment, but the colliders below it may now find
    // one further up.
    PhysicsWorld::bodyDestroyed(*this);
}

Vec3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::movePosition(Vec3 p) { transform().setPosition(p); }

float Rigidbody::inverseMass() const { return isKinematic ? 0.0f : 1.0f / safeMass(mass); }

void Rigidbody::integrate(float dt, Vec3 gravity) {
    Vec3 acc = pendingAcceleration_;
    Vec3 ang = pendingAngular_;
    // Cleared before the kinematic test, so forces added to a kinematic body do not pile up and
    // burst out when it turns dynamic.
    pendingAcceleration_ = {};
    pendingAngular_ = {};
    if (isKinematic) return;
    if (useGravity) acc += gravity;
    velocity += acc * dt;
    // The floor at zero keeps strong drag from reversing the motion: drag 60 with a step of 0.02
    // gives -0.2, taken as 0. The position below uses this new velocity.
    velocity *= std::max(0.0f, 1.0f - drag * dt);
    transform().setPosition(transform().position() + velocity * dt);
    if (freezeRotation) {
        angularVelocity = {};
        return;
    }
    angularVelocity += ang * dt;
    angularVelocity *= std::max(0.0f, 1.0f - angularDrag * dt);
    float w = angularVelocity.length();
    // The turn is multiplied on the left because its axis is in world space. The threshold avoids
    // dividing by a zero length.
    if (w > 1e-7f) transform().setRotation(Quat::angleAxis(w * dt * kRadToDeg, angularVelocity / w) * transform().rotation());
}

void Rigidbody::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("mass", mass);
    v.field("drag", drag);
    v.field("angularDrag", angularDrag);
    v.field("useGravity", useGravity);
    v.field("isKinematic", isKinematic);
    v.field("freezeRotation", freezeRotation);
    v.field("velocity", velocity);
    v.field("angularVelocity", angularVelocity);
}

}  // namespace engine
