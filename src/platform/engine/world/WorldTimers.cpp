// World: delayed calls of component methods by name, in game time.
#include "platform/engine/world/World.h"

#include <algorithm>
#include <span>

namespace engine {

void World::schedule(Component& c, const MethodInfo& m, double delay, double repeat, Value arg) {
    // Written as a negated comparison so that NaN also ends up as 0, along with negative delays.
    if (!(delay >= 0)) delay = 0;
    auto held = arg.kind == ValueKind::None ? nullptr : std::make_unique<Value>(std::move(arg));
    timers_.push_back(Timer{clock_.gameTime + delay, nextTimerSeq_++, ObjectRef(&c), &m, std::move(held), repeat, false});
    std::push_heap(timers_.begin(), timers_.end(), TimerLater{});
}

// An empty method name matches every call of the component. Entries are flagged rather than
// erased, since taking one out of the middle would break the heap order; runTimers drops them once
// they reach the front.
void World::cancelCalls(const Component& c, std::string_view method) {
    for (auto& t : timers_)
        if (t.target.get() == &c && (method.empty() || t.method->name == method)) t.cancelled = true;
    // The call now running has already been popped from timers_, so its repeat can be stopped only
    // through firing_.
    if (firing_.target == &c && (method.empty() || firing_.method->name == method)) firing_.cancelled = true;
}

bool World::hasCalls(const Component& c, std::string_view method) const {
    for (auto& t : timers_)
        if (!t.cancelled && t.target.get() == &c && (method.empty() || t.method->name == method)) return true;
    return false;
}

void World::runTimers() {
    const std::uint64_t seqLimit = nextTimerSeq_;  // calls scheduled while firing wait for a later frame
    while (!timers_.empty()) {
        Timer& top = timers_.front();
        if (top.due > clock_.gameTime + kTimeEpsilon || top.seq >= seqLimit) break;
        std::pop_heap(timers_.begin(), timers_.end(), TimerLater{});
        Timer t = std::move(timers_.back());
        timers_.pop_back();
        auto* c = static_cast<Component*>(t.target.get());
        if (t.cancelled || !c || c->destroying_) continue;
        Firing saved = firing_;
        firing_ = {c, t.method, false};
        guarded(*c, t.method->name.c_str(), [&] {
            std::span<const Value> args;
            if (t.arg) args = std::span<const Value>(t.arg.get(), 1);
            if (t.method->invokeRoutine) {
                Routine r = t.method->invokeRoutine(c, args);
                startRoutine(*c, std::move(r), t.method->name);
            } else {
                t.method->invoke(c, args);
            }
        });
        // Read before firing_ is restored, because a cancel made inside the call is recorded
        // there. The target reference is tested first, as c may be gone by now.
        bool again = t.repeat > 0 && !firing_.cancelled && t.target.get() && !c->destroying_;
        firing_ = saved;
        if (again) {
            // Counting from the due time keeps the rhythm: due 10.0, repeat 0.5, run at 10.2 gives
            // 10.5. Run at 12.0, the result is raised to 12.0, so missed repeats are not made up.
            // The fresh sequence number is at or above seqLimit, which holds the repeat back from
            // this pass.
            t.due += t.repeat;
            if (t.due < clock_.gameTime) t.due = clock_.gameTime;
            t.seq = nextTimerSeq_++;
            timers_.push_back(std::move(t));
            std::push_heap(timers_.begin(), timers_.end(), TimerLater{});
        }
    }
}

}  // namespace engine
