#pragma once
// Components made for the engine tests.

#include <string>

#include "platform/engine/core/Registration.h"
#include "platform/engine/tasks/Routine.h"
#include "platform/engine/world/World.h"
#include "support/Trace.h"

namespace enginetest {

// Records every lifecycle callback as "<label>.<callback>".
class Recorder : public engine::Component {
public:
    // New recorders take this label (so their creation callbacks are already labelled).
    static inline std::string nextLabel = "r";
    std::string label = nextLabel;
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("onGUI"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void visitFields(engine::FieldVisitor& v) override {
        Component::visitFields(v);
        v.field("label", label);
    }
    void note(const std::string& what) { testing_support::trace().push_back(label + "." + what); }
    void ping() { note("ping"); }
    void pingInt(int n) { note("pingInt " + std::to_string(n)); }
    void pingFloat(float f) { note("pingFloat " + std::to_string(static_cast<int>(f * 100))); }
    void pingString(std::string s) { note("pingString " + s); }
    engine::Routine ticker();
};

// Runs before components of the default order.
class EarlyRecorder : public Recorder {};

// Holds references for copy and missing-reference tests.
class Linker : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<Recorder> recorder;
    std::vector<engine::Ref<engine::GameObject>> list;
    bool dereferenceInUpdate = false;
    void update() override {
        if (dereferenceInUpdate) testing_support::trace().push_back("linker sees " + target->name());
    }
    void visitFields(engine::FieldVisitor& v) override {
        Component::visitFields(v);
        v.field("target", target);
        v.field("recorder", recorder);
        v.field("list", list);
    }
};

}  // namespace enginetest
