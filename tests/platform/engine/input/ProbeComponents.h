#pragma once
// Components for the UI, input and physics tests: they write what reaches them into the shared trace.

#include <functional>
#include <string>

#include "platform/engine/core/Registration.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/world/World.h"
#include "support/Trace.h"

namespace probes {

inline void note(const std::string& s) { testing_support::trace().push_back(s); }

// Pointer events and the per-frame phases, as "<label>.<event>".
class PointerProbe : public engine::Component {
public:
    std::string label = "p";
    void onPointerDown(const engine::PointerEvent&) override { note(label + ".down"); }
    void onPointerUp(const engine::PointerEvent&) override { note(label + ".up"); }
    void onPointerClick(const engine::PointerEvent&) override { note(label + ".click"); }
    void visitFields(engine::FieldVisitor& v) override {
        Component::visitFields(v);
        v.field("label", label);
    }
};

// Methods for event bindings.
class CallTarget : public engine::Component {
public:
    std::string label = "t";
    void hit() { note(label + ".hit"); }
    void hitInt(int n) { note(label + ".hit " + std::to_string(n)); }
    void hitFloat(float f) { note(label + ".hitFloat " + std::to_string(static_cast<int>(f * 1000))); }
    void explode() { throw std::runtime_error("boom"); }
    void visitFields(engine::FieldVisitor& v) override {
        Component::visitFields(v);
        v.field("label", label);
    }
};

// Trigger and collision events, naming the other object.
class PhysicsProbe : public engine::Component {
public:
    std::string label = "b";
    void onTriggerEnter(engine::Collider& other) override { note(label + ".enter " + other.gameObject()->name()); }
    void onTriggerExit(engine::Collider& other) override { note(label + ".exit " + other.gameObject()->name()); }
    void onCollisionEnter(const engine::Collision& c) override { note(label + ".collide " + c.gameObject->name()); }
};

// Runs code in the frame's phases.
class PhaseProbe : public engine::Component {
public:
    std::function<void()> onFixed, onUpdate, onLate;
    void fixedUpdate() override {
        if (onFixed) onFixed();
    }
    void update() override {
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override {
        if (onLate) onLate();
    }
};

}  // namespace probes
