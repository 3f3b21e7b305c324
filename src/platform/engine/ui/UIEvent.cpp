#include "platform/engine/ui/UIEvent.h"

#include <stdexcept>

#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/ObjectHost.h"

namespace engine::ui {

void invokeBinding(const MethodBinding& binding, const float* value) {
    if (value && !binding.hasArgument) {
        Component* c = binding.target.operator->();  // raises MissingReferenceError when the target is gone
        const MethodInfo* m = c->classInfo().findMethod(binding.method);
        if (m && m->params.size() == 1 && m->params[0] == ValueKind::Float) {
            Value arg = *value;
            std::span<const Value> args(&arg, 1);
            if (m->invokeRoutine) {
                // In the world that made the component (one with no world has none to run a routine in).
                ObjectHost* host = c->gameObject() ? c->gameObject()->host() : nullptr;
                if (!host) throw std::runtime_error(c->typeName() + "." + m->name + " has no world to run a routine in");
                host->startRoutine(*c, m->invokeRoutine(c, args), m->name);
            } else
                m->invoke(c, args);
            return;
        }
    }
    binding.invoke();
}

namespace detail {
void runGuarded(Component& owner, const char* callback, const std::function<void()>& fn) {
    owner.guarded(callback, fn);
}
}  // namespace detail

}  // namespace engine::ui
