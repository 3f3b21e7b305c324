#include "platform/engine/core/MethodBinding.h"

#include <stdexcept>

#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/ObjectHost.h"

namespace engine {

const MethodInfo* MethodBinding::findMethod(const ClassInfo& cls, std::string& error) const {
    const MethodInfo* m = cls.findMethod(method);
    if (!m) {
        error = cls.name + " has no method named \"" + method + "\"";
        return nullptr;
    }
    // With hasArgument set, exactly one Int parameter fits; none, two or a single one of another
    // kind do not.
    bool fits = hasArgument ? (m->params.size() == 1 && m->params[0] == ValueKind::Int) : m->params.empty();
    if (!fits) {
        error = cls.name + "." + m->signature() + (hasArgument ? " does not take one int argument"
                                                               : " cannot be called without arguments");
        return nullptr;
    }
    return m;
}

Value MethodBinding::invoke() const {
    Component* c = target.operator->();  // raises MissingReferenceError when the target is gone
    std::string error;
    const MethodInfo* m = findMethod(c->classInfo(), error);
    if (!m) throw std::runtime_error(error);
    Value arg = argument;
    std::span<const Value> args;
    if (hasArgument) args = std::span<const Value>(&arg, 1);
    if (m->invokeRoutine) {
        // Started by name, as a delayed call of a routine method is, so stopRoutine(name) finds it.
        // The routine runs in the world that made the component; one with no world has nowhere to run.
        ObjectHost* host = c->gameObject() ? c->gameObject()->host() : nullptr;
        if (!host) throw std::runtime_error(c->typeName() + "." + m->name + " has no world to run a routine in");
        host->startRoutine(*c, m->invokeRoutine(c, args), m->name);
        return Value{};
    }
    return m->invoke(c, args);
}

}  // namespace engine
