// Delayed calls and routines.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/log/Log.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"
#include "support/EngineTestComponents.h"

using namespace engine;
using enginetest::Recorder;
using testing_support::clearTrace;
using testing_support::trace;
using testing_support::traceOf;
using Strings = std::vector<std::string>;

namespace {
// Sums of 1/60 are not exact, so the tests stop a frame short of a due time and then run a frame
// past it instead of aiming at the very frame.
constexpr double kFrame = 1.0 / 60.0;

class Timers : public ::testing::Test {
protected:
    void SetUp() override { clearTrace(); }
    // nextLabel has to be set before addComponent, as the new recorder takes its trace prefix from
    // it. The world owns the result.
    Recorder* make(const std::string& label) {
        Recorder::nextLabel = label;
        return world.createObject(label)->addComponent<Recorder>();
    }
    void run(int frames, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.tick(dt);
    }
    World world;
};

// Schedules a delayed call while input is handled (step 5 of the frame).
struct InputScheduler : FrameHook {
    Recorder* target = nullptr;
    // input runs every frame; clearing the flag first makes it schedule one call for each arming.
    bool armed = false;
    long long frameScheduled = -1;
    void input() override {
        if (!armed) return;
        armed = false;
        target->invoke("ping", 0.01f);
        frameScheduled = Time::frameCount();
    }
};
}  // namespace

TEST_F(Timers, DelayedCallsRunByNameWithArguments) {
    Recorder* r = make("r");
    r->invoke("ping", 0.5f);
    r->invoke("pingInt", 0.1f, Value(7));
    r->invoke("pingFloat", 0.2f, Value(1.5f));
    r->invoke("pingString", 0.3f, Value(std::string("hi")));
    run(60);
    // The order follows the due times 0.1, 0.2, 0.3 and 0.5, although the 0.5 s call was scheduled
    // first. The float argument 1.5 shows up in the trace as 150.
    EXPECT_EQ(traceOf("r.ping"), (Strings{"r.pingInt 7", "r.pingFloat 150", "r.pingString hi", "r.ping"}));
}

TEST_F(Timers, TiesRunInSchedulingOrderAndDueTimeIsGameTime) {
    Recorder* a = make("a");
    Recorder* b = make("b");
    // b is scheduled first although a was created first, so the result tells scheduling order from
    // creation order.
    b->invoke("ping", 1.0f);
    a->invoke("ping", 1.0f);
    // 59 frames are about 0.983 s, just short of the due time; two more make about 1.017 s.
    run(59);
    EXPECT_TRUE(traceOf("b.ping").empty());
    run(2);
    Strings pings;
    for (auto& e : trace())
        if (e.find("ping") != std::string::npos) pings.push_back(e);
    EXPECT_EQ(pings, (Strings{"b.ping", "a.ping"}));
}

TEST_F(Timers, ScheduledDuringInputFiresNextFrame) {
    Recorder* r = make("r");
    InputScheduler hook;
    hook.target = r;
    world.addHook(&hook);
    run(1);
    hook.armed = true;
    world.tick(0.02);  // the call is due 0.01 s after this frame's game time
    EXPECT_TRUE(traceOf("r.ping").empty());
    // Game time moves on by another 0.02 s, which passes the 0.01 s delay.
    world.tick(0.02);
    EXPECT_EQ(traceOf("r.ping").size(), 1u);
    // The hook is a local while the world belongs to the fixture and outlives it, so the world
    // must not keep the pointer.
    world.removeHook(&hook);
}

TEST_F(Timers, UnknownMethodLogsAnErrorAndDoesNothing) {
    ScopedLogCapture log;
    Recorder* r = make("r");
    r->invoke("noSuchMethod", 0.1f);
    run(30);
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0], "Delayed call: Recorder has no method named \"noSuchMethod\"");
    EXPECT_EQ(log.sink().lines()[0].level, LogLevel::Error);
}

TEST_F(Timers, SurviveDeactivationAndDisablingButDieWithComponent) {
    Recorder* r = make("r");
    r->invoke("ping", 0.1f);
    r->gameObject()->setActive(false);
    run(10);
    EXPECT_EQ(traceOf("r.ping").size(), 1u);
    r->gameObject()->setActive(true);
    r->setEnabled(false);
    r->invoke("ping", 0.1f);
    run(10);
    EXPECT_EQ(traceOf("r.ping").size(), 2u);
    r->invoke("ping", 0.1f);
    // Destroys the component but not its object. The pending ping must go with it, so the count
    // stays at 2.
    world.destroy(r);
    run(20);
    EXPECT_EQ(traceOf("r.ping").size(), 2u);
}

TEST_F(Timers, StandStillAtTimeScaleZeroAndSlowDownAtOneTenth) {
    Recorder* r = make("r");
    r->invoke("ping", 0.5f);
    // These 120 frames add no game time, so the full 0.5 s is still to come when the scale becomes
    // 0.1.
    world.setTimeScale(0);
    run(120);
    EXPECT_TRUE(traceOf("r.ping").empty());
    world.setTimeScale(0.1f);
    run(299);  // 4.98 s of real time: 0.498 s of game time
    EXPECT_TRUE(traceOf("r.ping").empty());
    // 301 slowed frames are about 5.017 s of real time and 0.502 s of game time, just past the due
    // time.
    run(2);
    EXPECT_EQ(traceOf("r.ping").size(), 1u);
}

TEST_F(Timers, RepeatingCallsAndCancellation) {
    Recorder* r = make("r");
    r->invokeRepeating("ping", 0.1f, 0.25f);
    EXPECT_TRUE(r->isInvoking("ping"));
    // The fifth call would be due at 1.1 s, after these 60 frames.
    run(60);  // 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(traceOf("r.ping").size(), 4u);
    r->cancelInvoke("ping");
    EXPECT_FALSE(r->isInvoking("ping"));
    run(60);
    EXPECT_EQ(traceOf("r.ping").size(), 4u);
    r->invoke("ping", 0.1f);
    r->invoke("pingInt", 0.1f, Value(1));
    // Without a name it drops all pending calls of the component. The prefix "r.ping" also matches
    // pingInt, so the unchanged count of 4 covers both.
    r->cancelInvoke();
    run(30);
    EXPECT_EQ(traceOf("r.ping").size(), 4u);
}

TEST_F(Timers, RoutineRunsAtOnceThenOncePerFrame) {
    Recorder* r = make("r");
    r->startRoutine(r->ticker());
    // startRoutine runs the body up to its first wait before it returns, so the first line is
    // there without a tick.
    EXPECT_EQ(trace().back(), "r.tick 0");
    world.tick(kFrame);
    EXPECT_EQ(traceOf("r.tick").size(), 2u);
    // Inside the frame, routines resume after the per-frame calls and before the after-update calls.
    auto it = std::find(trace().begin(), trace().end(), "r.tick 1");
    ASSERT_NE(it, trace().end());
    EXPECT_EQ(*(it - 1), "r.update");
    EXPECT_EQ(*(it + 1), "r.lateUpdate");
}

TEST_F(Timers, RoutinesByNameStopOnDeactivationNotOnDisable) {
    Recorder* r = make("r");
    RoutineHandle h = r->startRoutine("ticker");
    EXPECT_TRUE(h.running());
    r->setEnabled(false);
    run(3);
    // One line from the start and one for each of the three frames: disabling the component does
    // not hold its routines.
    EXPECT_EQ(traceOf("r.tick").size(), 4u);
    r->gameObject()->setActive(false);
    EXPECT_FALSE(h.running());
    // Activating the object again does not bring the routine back; it would have to be started
    // anew.
    r->gameObject()->setActive(true);
    run(3);
    EXPECT_EQ(traceOf("r.tick").size(), 4u);
    // Starting on an inactive object is refused with an error line.
    ScopedLogCapture log;
    r->gameObject()->setActive(false);
    EXPECT_FALSE(r->startRoutine("ticker").running());
    EXPECT_EQ(log.texts().size(), 1u);
}

namespace {
struct Waiter : Component {
    std::vector<std::string> seen;
    Routine gameWait() {
        co_await waitSeconds(1.0f);
        seen.push_back("game");
    }
    Routine realWait() {
        co_await waitRealSeconds(1.0f);
        seen.push_back("real");
    }
    Routine selfStopping() {
        seen.push_back("before");
        gameObject()->setActive(false);
        co_await nextFrame();
        seen.push_back("after");  // never: the routine died with the deactivation
    }
    Routine nested(RoutineHandle inner) {
        co_await inner;
        seen.push_back("inner done");
    }
    Routine throwing() {
        co_await nextFrame();
        // Going through an empty Ref raises an error. The wait before it makes that happen when a
        // frame resumes the routine, not inside startRoutine.
        Ref<GameObject> none;
        seen.push_back(none->name());
    }
    // From the third look on the condition fails: the first look is in the wait itself, then one a frame.
    int looks = 0;
    bool sensorLost() {
        if (++looks >= 3) throw std::runtime_error("sensor lost");
        return false;
    }
    // Takes its first look at the start and then one a frame, the same rhythm as waitUntil below,
    // so both fail on the same look.
    Routine throwsInBody() {
        while (!sensorLost()) co_await nextFrame();
        seen.push_back("after");
    }
    Routine throwsInCondition() {
        co_await waitUntil([this] { return sensorLost(); });
        seen.push_back("after");
    }
};
}  // namespace

TEST_F(Timers, AFailingWaitConditionEndsTheRoutineLikeAFailingBody) {
    // Runs both routines through the same checks, as a throw inside the wait condition must end
    // like one in the body.
    for (auto start : {&Waiter::throwsInBody, &Waiter::throwsInCondition}) {
        ScopedLogCapture log;
        auto* w = world.createObject("w")->addComponent<Waiter>();
        RoutineHandle h = w->startRoutine((w->*start)());
        run(10);
        EXPECT_EQ(log.texts(), Strings{"Error in Waiter on 'w' during routine: sensor lost"});
        // Ten frames have run but there are only three looks, so the condition is not asked again
        // after it has thrown.
        EXPECT_EQ(w->looks, 3);
        EXPECT_TRUE(w->seen.empty());
        EXPECT_FALSE(h.running());
        EXPECT_EQ(world.runningRoutines(), 0u);
        world.destroy(w->gameObject());
        run(1);
    }
}

TEST_F(Timers, RealTimeWaitsCountUncappedRealTime) {
    auto* w = world.createObject("w")->addComponent<Waiter>();
    w->startRoutine(w->realWait());
    w->startRoutine(w->gameWait());
    world.tick(2.0);  // 2 s of real time; the game step is capped at 1/3 s
    EXPECT_EQ(w->seen, Strings{"real"});
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-9);
    // Each tick adds at most 1/3 s of game time, so it takes three of them to fill the 1 s game
    // wait.
    world.tick(2.0);
    world.tick(2.0);
    EXPECT_EQ(w->seen, (Strings{"real", "game"}));
}

TEST_F(Timers, GameWaitsFreezeAtTimeScaleZeroRealWaitsGoOn) {
    auto* w = world.createObject("w")->addComponent<Waiter>();
    w->startRoutine(w->gameWait());
    w->startRoutine(w->realWait());
    world.setTimeScale(0);
    run(61);
    EXPECT_EQ(w->seen, Strings{"real"});
    world.setTimeScale(1);
    // The frozen frames did not count, so the game wait needs its whole second now; 61 frames are
    // about 1.017 s.
    run(61);
    EXPECT_EQ(w->seen, (Strings{"real", "game"}));
}

TEST_F(Timers, RoutineThatDeactivatesItsObjectEndsSafely) {
    auto* w = world.createObject("w")->addComponent<Waiter>();
    // The routine deactivates its object while its own body is still running. It must not get past
    // its next wait, and no trace of it may stay among the running routines.
    w->startRoutine(w->selfStopping());
    run(3);
    EXPECT_EQ(w->seen, Strings{"before"});
    EXPECT_EQ(world.runningRoutines(), 0u);
}

TEST_F(Timers, AwaitingAnotherRoutineAndErrorsInRoutines) {
    ScopedLogCapture log;
    auto* w = world.createObject("w")->addComponent<Waiter>();
    RoutineHandle inner = w->startRoutine(w->gameWait());
    w->startRoutine(w->nested(inner));
    w->startRoutine(w->throwing());
    // Half a second is enough for the throwing routine but not for the 1 s wait. Its failure must
    // not end the other two routines on the same component.
    run(30);
    EXPECT_TRUE(w->seen.empty());
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_NE(log.texts()[0].find("MissingReferenceError in Waiter"), std::string::npos);
    // At 70 frames, about 1.17 s, the inner wait is over, and only then does the routine awaiting
    // its handle go on.
    run(40);
    EXPECT_EQ(w->seen, (Strings{"game", "inner done"}));
}

TEST_F(Timers, EverythingDiesWithItsComponent) {
    Recorder* r = make("r");
    r->startRoutine(r->ticker());
    r->invoke("ping", 0.5f);
    // The object still lives through the per-frame calls of the next tick, which is where the
    // second r.tick line comes from. The ping due at 0.5 s falls after that and is dropped.
    world.destroy(r->gameObject());
    run(60);
    EXPECT_TRUE(traceOf("r.ping").empty());
    EXPECT_EQ(traceOf("r.tick").size(), 2u);  // the first run and the frame of the destroy
    EXPECT_EQ(world.runningRoutines(), 0u);
}
