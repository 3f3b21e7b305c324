// Callback order, execution order and activation rules of the frame.
#include <gtest/gtest.h>

#include "platform/engine/log/Log.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"
#include "support/EngineTestComponents.h"

using namespace engine;
using enginetest::EarlyRecorder;
using enginetest::Recorder;
using testing_support::clearTrace;
using testing_support::trace;
using testing_support::traceOf;
using Strings = std::vector<std::string>;

namespace {
// Drives a World by hand with tick(seconds) and reads back the trace that Recorder components
// write, so each test can state exactly which callbacks ran and in what order. Tests clear the
// trace between phases to look at one step alone. Frame lengths are chosen against the 0.02 s
// physics step: a 1/60 s frame is shorter than a step, so a first frame of that length runs none.
// The later tests use the same hand-driven frames for delayed destruction, the clocks, the tag
// index and name lookup.
constexpr double kFrame = 1.0 / 60.0;

// The label travels through a static because addComponent takes no argument for it. It must be set
// before the call, since awake may already write to the trace inside addComponent.
Recorder* addRecorder(GameObject* go, const std::string& label) {
    Recorder::nextLabel = label;
    return go->addComponent<Recorder>();
}

// The trace is shared by all tests and is emptied before each one, while the World is new for
// every test.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { clearTrace(); }
    World world;
};
}  // namespace

TEST_F(Lifecycle, FirstFrameRunsCallbacksInFrameOrder) {
    GameObject* go = world.createObject("a");
    addRecorder(go, "a");
    // Adding to a running scene wakes the component at once.
    EXPECT_EQ(trace(), (Strings{"a.awake", "a.onEnable"}));
    clearTrace();
    world.tick(0.02);  // exactly one physics step
    EXPECT_EQ(trace(), (Strings{"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate", "a.onGUI"}));
    clearTrace();
    world.tick(kFrame);
    EXPECT_EQ(traceOf("a.start"), Strings{});
    EXPECT_EQ(traceOf("a.update"), Strings{"a.update"});
}

TEST_F(Lifecycle, ExecutionOrderThenCreationOrder) {
    GameObject* go = world.createObject("x");
    addRecorder(go, "first");
    addRecorder(go, "second");
    // Added last but expected to run first, so creation order alone cannot make this test pass.
    Recorder::nextLabel = "early";
    go->addComponent<EarlyRecorder>();
    world.tick(kFrame);
    EXPECT_EQ(traceOf("first.update").size(), 1u);
    Strings updates;
    // The full trace is filtered by callback name rather than by label, which keeps the order
    // between the three components.
    for (auto& e : trace())
        if (e.find(".update") != std::string::npos) updates.push_back(e);
    EXPECT_EQ(updates, (Strings{"early.update", "first.update", "second.update"}));
    Strings starts;
    for (auto& e : trace())
        if (e.find(".start") != std::string::npos) starts.push_back(e);
    EXPECT_EQ(starts, (Strings{"early.start", "first.start", "second.start"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = world.createObject("parent");
    GameObject* child = world.createObject("child");
    child->setParent(parent);
    // Hidden before the recorder is added; otherwise the child would be active and the component
    // would wake at once.
    parent->setActive(false);
    addRecorder(child, "c");
    EXPECT_TRUE(trace().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    world.tick(kFrame);
    EXPECT_TRUE(trace().empty());
    parent->setActive(true);
    EXPECT_EQ(trace(), (Strings{"c.awake", "c.onEnable"}));
    clearTrace();
    parent->setActive(false);
    EXPECT_EQ(trace(), Strings{"c.onDisable"});
    clearTrace();
    parent->setActive(true);
    EXPECT_EQ(trace(), Strings{"c.onEnable"});  // creation happens once
}

TEST_F(Lifecycle, DisabledComponentAwakesButIsNotEnabled) {
    GameObject* go = world.createObject("go");
    // The object is hidden first so that the component can be disabled before it wakes. On an
    // active object awake and onEnable would already have run inside addRecorder.
    go->setActive(false);
    auto* r = addRecorder(go, "r");
    r->setEnabled(false);
    go->setActive(true);
    EXPECT_EQ(trace(), Strings{"r.awake"});
    world.tick(kFrame);
    EXPECT_EQ(trace(), Strings{"r.awake"});
    r->setEnabled(true);
    world.tick(0.02);
    // The trace was never cleared, so this also shows that awake did not run a second time when
    // the component was enabled.
    EXPECT_EQ(trace(),
              (Strings{"r.awake", "r.onEnable", "r.start", "r.fixedUpdate", "r.update", "r.lateUpdate", "r.onGUI"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void update() override {
            // Only the first update spawns; without the flag each frame would add another recorder
            // under the same label.
            if (done) return;
            done = true;
            Recorder::nextLabel = "late";
            gameObject()->addComponent<Recorder>();
        }
    };
    GameObject* go = world.createObject("go");
    go->addComponent<Spawner>();
    world.tick(kFrame);
    // No per-frame call of any kind before its first-frame call.
    EXPECT_EQ(traceOf("late."), (Strings{"late.awake", "late.onEnable"}));
    clearTrace();
    // The first frame left 1/60 s unspent, and 0.0167 + 0.001 is still below 0.02. No fixedUpdate
    // can therefore come between start and update, which the two indexes below rely on.
    world.tick(0.001);  // no physics step this frame
    EXPECT_EQ(traceOf("late.")[0], "late.start");
    EXPECT_EQ(traceOf("late.")[1], "late.update");
}

TEST_F(Lifecycle, DestroyRunsAtEndOfFrameDisableThenDestroy) {
    GameObject* a = world.createObject("a");
    GameObject* b = world.createObject("b");
    b->setParent(a);
    addRecorder(a, "a");
    addRecorder(b, "b");
    world.tick(kFrame);
    clearTrace();
    Ref<GameObject> handle(b);
    // Only the parent is destroyed; the child goes with it.
    world.destroy(a);
    EXPECT_TRUE(handle);  // still there until the frame ends
    world.tick(kFrame);
    EXPECT_EQ(traceOf("a.update"), Strings{"a.update"});
    // The last four entries are the teardown: the whole subtree is disabled, parent first, before
    // any of it gets onDestroy.
    auto tail = Strings(trace().end() - 4, trace().end());
    EXPECT_EQ(tail, (Strings{"a.onDisable", "b.onDisable", "a.onDestroy", "b.onDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(world.find("b"), nullptr);
}

TEST_F(Lifecycle, AnObjectAskedToGoTwiceAtTheSameTimeGoesOnce) {
    GameObject* a = world.createObject("a");
    GameObject* b = world.createObject("b");
    b->setParent(a);
    addRecorder(a, "a");
    addRecorder(b, "b");
    Ref<GameObject> handle(a);
    world.destroy(a, 0.5f);
    world.destroy(a, 0.5f);  // two requests due in the same frame
    // The child is due at the end of the first frame, long before its parent's half second is
    // over, so the parent later goes without it.
    world.destroy(b);
    world.destroy(b);
    // 40 frames are about 0.67 s, past the 0.5 s delay.
    for (int i = 0; i < 40; ++i) world.tick(kFrame);
    EXPECT_FALSE(handle);
    EXPECT_EQ(traceOf("a.onDestroy"), Strings{"a.onDestroy"});
    EXPECT_EQ(traceOf("b.onDestroy"), Strings{"b.onDestroy"});
}

TEST_F(Lifecycle, DestroyAfterDelayFollowsGameTime) {
    GameObject* a = world.createObject("a");
    Ref<GameObject> h(a);
    world.destroy(a, 1.0f);
    world.setTimeScale(0);
    // Two seconds of frames pass, but at scale 0 none of them counts towards the one-second delay.
    for (int i = 0; i < 120; ++i) world.tick(kFrame);
    EXPECT_TRUE(h);
    world.setTimeScale(1);
    // 59 frames make about 0.983 s, just short of the delay. The two ticks after the check bring
    // it to 61 frames, so rounding in the sum of sixtieths cannot decide the result.
    for (int i = 0; i < 59; ++i) world.tick(kFrame);
    EXPECT_TRUE(h);
    world.tick(kFrame);
    world.tick(kFrame);
    EXPECT_FALSE(h);
}

TEST_F(Lifecycle, MissingReferenceIsLoggedOnceAndOthersStillRun) {
    ScopedLogCapture log;
    GameObject* target = world.createObject("target");
    GameObject* go = world.createObject("holder");
    auto* linker = go->addComponent<enginetest::Linker>();
    linker->target = Ref<GameObject>(target);
    linker->dereferenceInUpdate = true;
    // Sits on the same object and was added after the linker, so it would miss its update if the
    // linker's failure ended the frame's calls.
    addRecorder(go, "after");
    world.tick(kFrame);
    EXPECT_EQ(traceOf("linker sees"), Strings{"linker sees target"});
    world.destroy(target);
    // The target lives until the end of this frame, so the linker can still read it here. The
    // first failing update is the one in the next tick.
    world.tick(kFrame);
    EXPECT_FALSE(linker->target);
    clearTrace();
    world.tick(kFrame);
    // The capture has been open since the start of the test, so this one line is the total for all
    // three frames.
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.sink().lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.texts()[0].find("Linker"), std::string::npos);
    EXPECT_NE(log.texts()[0].find("update"), std::string::npos);
    EXPECT_EQ(traceOf("after.update"), Strings{"after.update"});
}

TEST_F(Lifecycle, NoPhysicsStepsAtTimeScaleZeroAndCapPerFrame) {
    GameObject* go = world.createObject("p");
    addRecorder(go, "p");
    world.setTimeScale(0);
    for (int i = 0; i < 30; ++i) world.tick(kFrame);
    EXPECT_TRUE(traceOf("p.fixedUpdate").empty());
    world.setTimeScale(1);
    clearTrace();
    // The frames at scale 0 saved up no physics time, so 0.1 / 0.02 gives exactly five steps.
    world.tick(0.1);  // five fixed steps
    EXPECT_EQ(traceOf("p.fixedUpdate").size(), 5u);
    clearTrace();
    world.tick(5.0);  // capped at 1/3 s: 16 steps' worth, at most 8 run
    EXPECT_EQ(traceOf("p.fixedUpdate").size(), 8u);
}

TEST_F(Lifecycle, FixedStepReadsAsFrameStepInsidePhysics) {
    struct Probe : Component {
        float seen = 0;
        void fixedUpdate() override { seen = Time::deltaTime(); }
    };
    auto* p = world.createObject("p")->addComponent<Probe>();
    // 0.05 s holds two physics steps of 0.02 s with 0.01 s left over. Inside them deltaTime reads
    // as the step, and after the tick it is the frame's length again.
    world.tick(0.05);
    EXPECT_FLOAT_EQ(p->seen, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

TEST_F(Lifecycle, ClocksFollowTimeScaleAndStepCap) {
    world.setTimeScale(0.1f);
    for (int i = 0; i < 60; ++i) world.tick(kFrame);
    // 60 frames of 1/60 s at scale 0.1 give 0.1 s of game time against 1 s of unscaled time.
    EXPECT_NEAR(Time::time(), 0.1, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-5);
    EXPECT_EQ(Time::frameCount(), 60);
    world.setTimeScale(1);
    // One long frame separates the clocks: the unscaled step is cut to 1/3 s, while real time
    // takes the full 2 s and reaches 1 + 2 = 3.
    world.tick(2.0);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 3.0, 1e-5);
}

TEST_F(Lifecycle, TagIndexSeesActiveObjectsOnly) {
    std::vector<GameObject*> enemies;
    for (int i = 0; i < 5; ++i) {
        GameObject* g = world.createObject("e" + std::to_string(i));
        g->setTag("Enemy");
        enemies.push_back(g);
    }
    world.createObject("other");
    EXPECT_EQ(world.countWithTag("Enemy"), 5);
    enemies[1]->setActive(false);
    EXPECT_EQ(world.countWithTag("Enemy"), 4);
    enemies[2]->setTag("Player");
    EXPECT_EQ(world.countWithTag("Enemy"), 3);
    EXPECT_EQ(world.findWithTag("Player"), enemies[2]);
    // e1 is hidden and e2 now has another tag, so once e0 is gone e3 and e4 remain, and the lookup
    // gives the earlier one.
    world.destroy(enemies[0]);
    world.tick(kFrame);
    EXPECT_EQ(world.countWithTag("Enemy"), 2);
    EXPECT_EQ(world.findWithTag("Enemy"), enemies[3]);
    EXPECT_EQ(world.countWithTag("Car"), 0);
}

TEST_F(Lifecycle, FindByNamePathAndChildIndex) {
    GameObject* canvas = world.createObject("Canvas");
    GameObject* panel = world.createObject("Panel");
    panel->setParent(canvas);
    GameObject* button = world.createObject("Button");
    button->setParent(panel);
    // A bare name matches at any depth, while a leading slash starts a path from a root object.
    EXPECT_EQ(world.find("Button"), button);
    EXPECT_EQ(world.find("/Canvas/Panel/Button"), button);
    EXPECT_EQ(canvas->child(0), panel);
    EXPECT_EQ(canvas->child(1), nullptr);
    EXPECT_EQ(button->path(), "/Canvas/Panel/Button");
    panel->setActive(false);
    EXPECT_EQ(world.find("Button"), nullptr);  // finds see active objects only
    EXPECT_EQ(panel->getComponentInChildren<Recorder>(), nullptr);
}
