/*
 * Checks a component's requests for delayed calls and routines, then passes them to the object
 * host that carries them out. The host is reached through the owning game object; without either,
 * requests are dropped quietly, queries answer false and starting a routine returns an empty
 * handle. Methods to be started are looked up by name in the class's method table, and an unknown
 * name or unfit parameters are logged and end the request.
 */
#include "platform/engine/core/Component.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/ObjectHost.h"
#include "platform/engine/log/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the host is told, so the host already sees the new state.
    enabled_ = on;
    if (gameObject_ && gameObject_->host_) gameObject_->host_->enabledChanged(*this);
}

namespace {
const MethodInfo* lookup(const Component& c, std::string_view method, const char* what) {
    const MethodInfo* m = c.classInfo().findMethod(method);
    if (!m)
        Log::error(std::string(what) + ": " + c.typeName() + " has no method named \"" + std::string(method) + "\"");
    return m;
}

}  // namespace

ObjectHost* Component::hostOf(const Component& c) { return c.gameObject_ ? c.gameObject_->host_ : nullptr; }

void Component::logCallbackError(const char* callback, const char* kind, const char* what) const {
    std::string object = gameObject_ ? gameObject_->name() : "?";
    Log::error(std::string(kind) + " in " + typeName() + " on '" + object + "' during " + callback + ": " + what);
}

void Component::invoke(std::string_view method, float delaySeconds) { invoke(method, delaySeconds, Value{}); }

void Component::invoke(std::string_view method, float delaySeconds, Value argument) {
    const MethodInfo* m = lookup(*this, method, "Delayed call");
    if (!m) return;
    // An empty value counts as no argument: a method with one parameter, invoked without one,
    // compares 1 with 0 and is logged instead of scheduled.
    std::size_t given = argument.kind == ValueKind::None ? 0 : 1;
    if (m->params.size() != given) {
        Log::error("Delayed call: " + typeName() + "." + m->signature() + " cannot be called with " +
                   std::to_string(given) + " argument(s)");
        return;
    }
    if (auto* w = hostOf(*this)) w->schedule(*this, *m, delaySeconds, 0, std::move(argument));
}

void Component::invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    const MethodInfo* m = lookup(*this, method, "Delayed call");
    if (!m) return;
    if (!m->params.empty()) {
        Log::error("Delayed call: " + typeName() + "." + m->signature() + " cannot repeat with an argument");
        return;
    }
    // A repeat of zero or less is passed as 0, the interval a single invoke uses, so -1 asks for
    // one delayed call.
    if (auto* w = hostOf(*this)) w->schedule(*this, *m, delaySeconds, repeatSeconds > 0 ? repeatSeconds : 0, Value{});
}

void Component::cancelInvoke() {
    if (auto* w = hostOf(*this)) w->cancelCalls(*this, {});
}
void Component::cancelInvoke(std::string_view method) {
    if (auto* w = hostOf(*this)) w->cancelCalls(*this, method);
}
bool Component::isInvoking(std::string_view method) const {
    auto* w = hostOf(*this);
    return w && w->hasCalls(*this, method);
}
bool Component::isInvoking() const { return isInvoking({}); }

RoutineHandle Component::startRoutine(Routine routine) {
    auto* w = hostOf(*this);
    if (!w) return {};
    return w->startRoutine(*this, std::move(routine), {});
}

RoutineHandle Component::startRoutine(std::string_view method) {
    const MethodInfo* m = lookup(*this, method, "Routine");
    if (!m) return {};
    // The method table fills invokeRoutine only for methods that return a Routine, and the call
    // below passes no arguments for parameters to read.
    if (m->result != ValueKind::Routine || !m->params.empty()) {
        Log::error("Routine: " + typeName() + "." + m->signature() + " is not a routine without arguments");
        return {};
    }
    // Checked before the method is called, so its code does not run when no host could take the
    // routine.
    auto* w = hostOf(*this);
    if (!w) return {};
    Routine r;
    guarded("startRoutine", [&] { r = m->invokeRoutine(this, {}); });
    if (!r) return {};
    return w->startRoutine(*this, std::move(r), std::string(method));
}

void Component::stopRoutine(const RoutineHandle& handle) {
    auto slot = handle.slot();
    // A handle to another component's routine is ignored, as is an empty one.
    if (!slot || slot->owner != this) return;
    if (auto* w = hostOf(*this)) w->stopRoutine(*slot);
}

void Component::stopRoutine(std::string_view method) {
    // Walks a copy, so the loop stays valid if stopping a routine changes routines_.
    auto copy = routines_;
    for (auto& s : copy)
        if (s->name == method)
            if (auto* w = hostOf(*this)) w->stopRoutine(*s);
}

void Component::stopAllRoutines() {
    if (auto* w = hostOf(*this)) w->stopRoutines(*this);
}

}  // namespace engine
