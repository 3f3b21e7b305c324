/*
 * Holds typed parameters in a plain list searched by name. Each setter goes through slot, which
 * finds or creates the entry or refuses a type clash, and then through record, which logs the
 * change; a refused set changes and records nothing. The getters use find, so reading never
 * creates a parameter.
 */
#include "platform/engine/animation/Animator.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/time/Time.h"

namespace engine {

TF_COMPONENT(Animator, [](auto& c) {
    c.method("setFloat", &Animator::setFloat);
    c.method("setInteger", &Animator::setInteger);
    c.method("setBool", &Animator::setBool);
    c.method("setTrigger", &Animator::setTrigger);
    c.method("resetTrigger", &Animator::resetTrigger);
    c.method("getFloat", &Animator::getFloat);
    c.method("getInteger", &Animator::getInteger);
    c.method("getBool", &Animator::getBool);
    c.method("getTrigger", &Animator::getTrigger);
    c.method("hasParameter", &Animator::hasParameter);
    c.method("play", &Animator::play);
});

namespace {
const char* parameterTypeName(AnimatorParameterType t) {
    const std::string* n = EnumNames<AnimatorParameterType>::info().nameOf(static_cast<int>(t));
    return n ? n->c_str() : "?";
}
}  // namespace

const AnimatorParameter* Animator::find(const std::string& name) const {
    for (auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// The returned pointer points into the parameters vector, so use it at once: adding another
// parameter may move the elements. Null means the name exists with another type, and callers must
// check for it.
AnimatorParameter* Animator::slot(const std::string& name, AnimatorParameterType type) {
    for (auto& p : parameters)
        if (p.name == name) {
            if (p.type == type) return &p;
            Log::error(std::string("Animator on '") + (gameObject() ? gameObject()->name() : "?") + "': parameter \"" +
                       name + "\" is a " + parameterTypeName(p.type) + ", not a " + parameterTypeName(type));
            return nullptr;
        }
    AnimatorParameter p;
    p.name = name;
    p.type = type;
    parameters.push_back(p);
    return &parameters.back();
}

// Sets that leave the value as it was are recorded too. The list is capped but the count is not:
// after 1030 sets it holds the last 1024 and changeCount_ is 1030.
void Animator::record(const std::string& name, AnimatorParameterType type, float value) {
    changes_.push_back({name, type, value, Time::frameCount()});
    if (changes_.size() > kMaxRecordedChanges) changes_.pop_front();
    ++changeCount_;
}

void Animator::setFloat(const std::string& name, float v) {
    if (auto* p = slot(name, AnimatorParameterType::Float)) {
        p->floatValue = v;
        record(name, p->type, v);
    }
}
void Animator::setInteger(const std::string& name, int v) {
    if (auto* p = slot(name, AnimatorParameterType::Int)) {
        p->intValue = v;
        // The record stores a float, exact for whole numbers only up to 16777216; 16777217 is
        // recorded as 16777216, while intValue keeps the exact number.
        record(name, p->type, static_cast<float>(v));
    }
}
void Animator::setBool(const std::string& name, bool v) {
    if (auto* p = slot(name, AnimatorParameterType::Bool)) {
        p->boolValue = v;
        record(name, p->type, v ? 1.0f : 0.0f);
    }
}
void Animator::setTrigger(const std::string& name) {
    if (auto* p = slot(name, AnimatorParameterType::Trigger)) {
        p->boolValue = true;
        record(name, p->type, 1);
    }
}
void Animator::resetTrigger(const std::string& name) {
    if (auto* p = slot(name, AnimatorParameterType::Trigger)) {
        p->boolValue = false;
        record(name, p->type, 0);
    }
}

float Animator::getFloat(const std::string& name) const {
    auto* p = find(name);
    // Unlike a set, reading with the wrong type logs nothing and gives the same 0 as an unknown
    // name.
    return p && p->type == AnimatorParameterType::Float ? p->floatValue : 0.0f;
}
int Animator::getInteger(const std::string& name) const {
    auto* p = find(name);
    return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}
bool Animator::getBool(const std::string& name) const {
    auto* p = find(name);
    // Bools and triggers share boolValue, so the type test is what keeps a set trigger from
    // reading as a true bool.
    return p && p->type == AnimatorParameterType::Bool && p->boolValue;
}
bool Animator::getTrigger(const std::string& name) const {
    auto* p = find(name);
    return p && p->type == AnimatorParameterType::Trigger && p->boolValue;
}

// Only the name is kept; no parameter changes and nothing is recorded.
void Animator::play(const std::string& state) { state_ = state; }

void Animator::clearChanges() {
    changes_.clear();
    changeCount_ = 0;
}

// The asked-for state and the recorded changes are not visited, only the parameters with their
// current values.
void Animator::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("controller", controller);
    v.field("speed", speed);
    v.field("parameters", parameters);
}

}  // namespace engine
