#pragma once
// A call bound in a scene file: a component (by object path and type), a method from its class's method table
// and an optional int argument. Buttons hold lists of these for their click listeners; the scene loader checks at
// load time that the method exists and fits the argument, so a click never looks up a name that is not there.

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Fields.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Value.h"

namespace engine {

struct MethodInfo;

struct MethodBinding {
    Ref<Component> target;
    std::string method;
    bool hasArgument = false;
    int argument = 0;

    void visitFields(FieldVisitor& v) {
        v.field("target", target);
        v.field("method", method);
        v.field("hasArgument", hasArgument);
        v.field("argument", argument);
    }

    // The method this binding names on `cls`, or null with a message when the class has no such method or its
    // parameters do not fit (no argument: none; an argument: one int).
    const MethodInfo* findMethod(const ClassInfo& cls, std::string& error) const;

    // Calls the method on the target. A target that is gone raises MissingReferenceError and an unfit method a
    // std::runtime_error, as any dereference inside a callback does: call it inside the engine's guard.
    // A routine method is started on the target. Returns the method's result.
    Value invoke() const;
};

}  // namespace engine
