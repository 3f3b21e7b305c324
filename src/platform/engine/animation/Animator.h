#pragma once
// An animation controller's parameters, by name: floats, integers, bools and triggers. Setting a name the
// controller does not have yet creates it with that type; setting an existing parameter with another type is
// refused with an error line (as a controller would). Reading an unknown name gives false or 0. Triggers stay
// set until reset (no state machine consumes them here). Every set is recorded, newest last, for tests and
// the driver.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;  // bools and triggers

    void visitFields(FieldVisitor& v) {
        v.field("name", name);
        v.field("type", type);
        v.field("floatValue", floatValue);
        v.field("intValue", intValue);
        v.field("boolValue", boolValue);
    }
};

struct AnimatorParameterChange {
    std::string name;
    AnimatorParameterType type;
    float value;  // bools and triggers as 0 or 1
    long long frame;
};

class Animator : public Component {
public:
    static constexpr std::size_t kMaxRecordedChanges = 1024;

    std::string controller;  // the controller's name, scene data
    float speed = 1;
    std::vector<AnimatorParameter> parameters;

    void setFloat(const std::string& name, float v);
    void setInteger(const std::string& name, int v);
    void setBool(const std::string& name, bool v);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    float getFloat(const std::string& name) const;
    int getInteger(const std::string& name) const;
    bool getBool(const std::string& name) const;
    bool getTrigger(const std::string& name) const;
    bool hasParameter(const std::string& name) const { return find(name) != nullptr; }

    // The state last asked for by play(), "" before.
    void play(const std::string& state);
    const std::string& currentState() const { return state_; }

    // The most recent sets (at most kMaxRecordedChanges), oldest first, and how many there were in all.
    const std::deque<AnimatorParameterChange>& changes() const { return changes_; }
    std::size_t changeCount() const { return changeCount_; }
    void clearChanges();

    void visitFields(FieldVisitor& v) override;

private:
    const AnimatorParameter* find(const std::string& name) const;
    AnimatorParameter* slot(const std::string& name, AnimatorParameterType type);
    void record(const std::string& name, AnimatorParameterType type, float value);

    std::string state_;
    std::deque<AnimatorParameterChange> changes_;
    std::size_t changeCount_ = 0;
};

}  // namespace engine

TF_ENUM_NAMES(engine::AnimatorParameterType, "Float", "Int", "Bool", "Trigger");
