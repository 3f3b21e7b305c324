#pragma once
// Routines: C++20 coroutines that a component runs across frames.
//
//     engine::Routine Spawner::spawnLoop() {
//         while (true) {
//             spawnOne();
//             co_await engine::waitSeconds(2.0f);   // game time
//         }
//     }
//     ...
//     startRoutine(spawnLoop());
//
// Waits: nextFrame(), waitSeconds (game time), waitRealSeconds, waitUntil(predicate), waitFor(x) for anything
// with isDone() (web requests, scene loads), and a RoutineHandle (until that routine ends).

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Component;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameTime, RealTime, Until };
    Kind kind = Kind::None;
    double until = 0;           // GameTime / RealTime: resume once the clock reaches this
    long long afterFrame = 0;   // NextFrame: resume in a frame later than this
    std::function<bool()> ready;  // Until
    // Set by the awaiters, which know no clock: `until` still holds the seconds to wait, and the world that
    // resumed the routine turns them into a time on its own clock (and `afterFrame` into its frame).
    bool fromNow = false;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

// A started routine, as the world that runs it keeps it.
struct RoutineSlot {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::string name;  // method name when started by name
    bool running = false;   // inside resume() right now
    bool finished = false;  // ended or stopped; the frame is gone or about to go
    bool stopRequested = false;
};

// Refers to a started routine; empty once it has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineSlot> s) : slot_(std::move(s)) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    std::shared_ptr<RoutineSlot> slot() const { return slot_.lock(); }

    // co_await on a handle waits until that routine has ended.
    bool await_ready() const { return !running(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}

private:
    std::weak_ptr<RoutineSlot> slot_;
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait = {RoutineWait::Kind::NextFrame, 0, 0, {}, true}; }
    void await_resume() const noexcept {}
};

struct TimeAwaiter {
    RoutineWait::Kind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait = {kind, seconds, 0, {}, true}; }
    void await_resume() const noexcept {}
};

struct UntilAwaiter {
    std::function<bool()> ready;
    bool await_ready() const { return ready(); }
    void await_suspend(Routine::Handle h) { h.promise().wait = {RoutineWait::Kind::Until, 0, 0, std::move(ready)}; }
    void await_resume() const noexcept {}
};

inline NextFrameAwaiter nextFrame() { return {}; }
inline TimeAwaiter waitSeconds(float s) { return {RoutineWait::Kind::GameTime, s}; }
inline TimeAwaiter waitRealSeconds(float s) { return {RoutineWait::Kind::RealTime, s}; }
inline UntilAwaiter waitUntil(std::function<bool()> pred) { return {std::move(pred)}; }

// Waits until x->isDone(); x is held by the routine while it waits (a web request, a scene load).
template <typename P>
UntilAwaiter waitFor(P x) {
    return {[x = std::move(x)] { return !x || x->isDone(); }};
}

}  // namespace engine
