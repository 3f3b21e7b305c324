#pragma once
// A rigid body: the physics steps move its object under gravity, the forces added to it and its velocity.
// A kinematic body is moved only by code, but it still pushes dynamic bodies and sets off triggers.
//
// Force modes: Force (mass-scaled, over the next step), Acceleration (over the next step), Impulse
// (mass-scaled, at once) and VelocityChange (at once).
//
// A live body is listed in its world's physics state; the colliders on its object and below move with it.

#include "platform/engine/core/Component.h"
#include "platform/engine/physics/PhysicsMembership.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    Vec3 velocity;
    Vec3 angularVelocity;  // radians per second about world axes

    void addForce(Vec3 force) { addForce(force, ForceMode::Force); }
    void addForce(Vec3 force, ForceMode mode);
    void addImpulse(Vec3 impulse) { addForce(impulse, ForceMode::Impulse); }
    void addTorque(Vec3 torque) { addTorque(torque, ForceMode::Force); }
    void addTorque(Vec3 torque, ForceMode mode);

    Vec3 position() const;
    void movePosition(Vec3 p);
    // 0 for kinematic bodies (nothing pushes them).
    float inverseMass() const;
    Vec3 getVelocity() const { return velocity; }
    void setVelocity(Vec3 v) { velocity = v; }

    // Called by the physics step: applies gravity and the forces gathered since the last step, then moves.
    void integrate(float dt, Vec3 gravity);

    // Entering and leaving the world's physics state.
    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;
    ~Rigidbody() override;

    void visitFields(FieldVisitor& v) override;

private:
    friend class PhysicsWorld;

    Vec3 pendingAcceleration_;
    Vec3 pendingAngular_;
    PhysicsMembership membership_;
};

}  // namespace engine

TF_ENUM_NAMES(engine::ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange");
