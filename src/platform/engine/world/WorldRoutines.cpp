// World: routines, the coroutines components run across frames.
#include "platform/engine/world/World.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/engine/log/Log.h"

namespace engine {

// The handle holds the slot weakly: an empty handle, a freed slot and a finished routine all read
// as not running.
bool RoutineHandle::running() const {
    auto s = slot_.lock();
    return s && !s->finished;
}

// Waiting for another routine becomes a condition that runRoutines polls. The weak copy does not
// keep the awaited slot alive, and a slot that is gone counts as finished, so the waiter cannot
// hang on it.
void RoutineHandle::await_suspend(Routine::Handle h) const {
    std::weak_ptr<RoutineSlot> w = slot_;
    h.promise().wait = {RoutineWait::Kind::Until, 0, 0, [w] {
                            auto s = w.lock();
                            return !s || s->finished;
                        }};
}

RoutineHandle World::startRoutine(Component& owner, Routine routine, std::string name) {
    if (!routine) return {};
    if (owner.destroying_ || !owner.gameObject_ || !owner.gameObject_->activeInHierarchy_ ||
        !owner.gameObject_->scene_ || !owner.gameObject_->scene_->running_) {
        Log::error("Routine " + (name.empty() ? std::string("(unnamed)") : name) + " of " + owner.typeName() +
                   " on '" + (owner.gameObject_ ? owner.gameObject_->name() : std::string("?")) +
                   "' was not started: its object is inactive");
        return {};
    }
    auto slot = std::make_shared<RoutineSlot>();
    // From here the slot owns the coroutine frame, and finishRoutine destroys it.
    slot->handle = routine.release();
    slot->owner = &owner;
    slot->name = std::move(name);
    // The world's list drives the routine and the owner's list lets stopRoutines find it. Both are
    // filled before the first resume, so the routine's own code can already stop it.
    routines_.push_back(slot);
    owner.routines_.push_back(slot);
    RoutineHandle handle{slot};
    resume(*slot);  // runs at once up to its first wait
    return handle;
}

void World::resume(RoutineSlot& slot) {
    if (slot.finished || !slot.handle) return;
    slot.running = true;
    slot.handle.resume();
    slot.running = false;
    auto& promise = slot.handle.promise();
    // A relative wait is turned into an absolute one once: 2 seconds asked for at game time 10
    // become until = 12. A next-frame wait set in frame 100 is ready in frame 101.
    if (RoutineWait& w = promise.wait; w.fromNow) {
        w.fromNow = false;
        if (w.kind == RoutineWait::Kind::NextFrame) w.afterFrame = clock_.frame;
        if (w.kind == RoutineWait::Kind::GameTime) w.until += clock_.gameTime;
        if (w.kind == RoutineWait::Kind::RealTime) w.until += clock_.realTime;
    }
    // The error is moved out first because the promise lives in the frame that finishRoutine
    // destroys.
    if (promise.error) {
        failRoutine(slot, std::exchange(promise.error, nullptr));
        return;
    }
    // A stop asked for while the code was running is carried out here, now that the frame is
    // suspended.
    if (slot.handle.done() || slot.stopRequested) finishRoutine(slot);
}

void World::failRoutine(RoutineSlot& slot, std::exception_ptr error) {
    // One error line, then the routine is over: its frame will not be resumed again.
    try {
        std::rethrow_exception(error);
    } catch (const MissingReferenceError& e) {
        slot.owner->logCallbackError("routine", "MissingReferenceError", e.what());
    } catch (const std::exception& e) {
        slot.owner->logCallbackError("routine", "Error", e.what());
    } catch (...) {
        slot.owner->logCallbackError("routine", "Error", "unknown error");
    }
    finishRoutine(slot);
}

void World::finishRoutine(RoutineSlot& slot) {
    // A coroutine must not be destroyed while it executes, so a stop from within is only noted and
    // resume completes it.
    if (slot.running) {
        slot.stopRequested = true;
        return;
    }
    if (slot.finished) return;
    // Set before destroy, so that a destructor in the frame which stops this routine again returns
    // at once.
    slot.finished = true;
    if (slot.handle) {
        slot.handle.destroy();
        slot.handle = {};
    }
    if (slot.owner) {
        auto& list = slot.owner->routines_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &slot; }), list.end());
    }
    // The slot stays in routines_ until runRoutines sweeps it, because erasing it here would shift
    // the indices of a pass in progress.
    routinesDirty_ = true;
}

void World::stopRoutine(RoutineSlot& slot) { finishRoutine(slot); }

void World::stopRoutines(Component& owner) {
    // finishRoutine erases from the owner's list, so the loop needs its own copy, which also keeps
    // the slots alive.
    auto copy = owner.routines_;
    for (auto& s : copy) finishRoutine(*s);
}

void World::runRoutines() {
    // Routines started during this pass are appended beyond n and wait for the next pass. Indices
    // survive the reallocation such an append may cause; iterators would not.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineSlot& slot = *routines_[i];
        if (slot.finished || slot.running) continue;
        const RoutineWait& w = slot.handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None: ready = true; break;
            case RoutineWait::Kind::NextFrame: ready = clock_.frame > w.afterFrame; break;
            // The tolerance lets a clock that falls just short of the target through rounding
            // count as having reached it.
            case RoutineWait::Kind::GameTime: ready = clock_.gameTime + kTimeEpsilon >= w.until; break;
            case RoutineWait::Kind::RealTime: ready = clock_.realTime + kTimeEpsilon >= w.until; break;
            case RoutineWait::Kind::Until: {
                // A condition that fails ends its routine as a failure in the routine's own code does.
                try {
                    ready = w.ready();
                } catch (...) {
                    failRoutine(slot, std::current_exception());
                    // The frame is destroyed by now and w referred into it, so nothing below may
                    // touch it.
                    continue;
                }
                break;
            }
        }
        if (!ready) continue;
        // Keep the slot alive even if the routine's own code stops it.
        auto keep = routines_[i];
        resume(slot);
    }
    if (routinesDirty_) {
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->finished; }),
                        routines_.end());
        routinesDirty_ = false;
    }
}

}  // namespace engine
