/*
 * Delivers a UI event to one bound method, choosing between the event's own float and the
 * binding's plain call, and runs callbacks under the world's guard.
 */
#include "platform/engine/ui/UIEvent.h"

#include <stdexcept>

#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/world/World.h"

namespace engine::ui {

void invokeBinding(const MethodBinding& binding, const float* value) {
    if (value && !binding.hasArgument) {
        Component* c = binding.target.operator->();  // raises MissingReferenceError when the target is gone
        const MethodInfo* m = c->classInfo().findMethod(binding.method);
        // The float is passed only on an exact match. An unknown method or another signature falls
        // through to binding.invoke().
        if (m && m->params.size() == 1 && m->params[0] == ValueKind::Float) {
            Value arg = *value;
            std::span<const Value> args(&arg, 1);
            // A routine is handed to the world to run on the target, not called to its end here.
            if (m->invokeRoutine)
                World::current().startRoutine(*c, m->invokeRoutine(c, args), m->name);
            else
                m->invoke(c, args);
            return;
        }
    }
    binding.invoke();
}

namespace detail {
void runGuarded(Component& owner, const char* callback, const std::function<void()>& fn) {
    World::current().guarded(owner, callback, fn);
}
}  // namespace detail

}  // namespace engine::ui
