// Costs the frame loop pays per component, per delayed call, per routine and per tag count.
#include <benchmark/benchmark.h>

#include "platform/engine/core/Registration.h"
#include "platform/engine/world/World.h"

using namespace engine;

namespace {

struct Counter : Component {
    int n = 0;
    void update() override { ++n; }
};

struct Idle : Component {
    void ping() {}
    Routine waitFrames() {
        for (;;) co_await nextFrame();
    }
};

}  // namespace

TF_COMPONENT(Counter);
TF_COMPONENT(Idle, [](auto& c) { c.method("ping", &Idle::ping); });

// One frame with 10,000 components that each have a per-frame callback (items = callbacks).
static void BM_FrameWith10kUpdates(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) world.createObject("o")->addComponent<Counter>();
    world.tick(1.0 / 60);
    for (auto _ : state) world.tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kUpdates);

// An empty frame: the fixed cost of the loop itself.
static void BM_EmptyFrame(benchmark::State& state) {
    World world;
    for (auto _ : state) world.tick(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

// Schedule a delayed call and fire it (batches of 1,000 per frame; items = calls).
static void BM_DelayedCallScheduleAndFire(benchmark::State& state) {
    World world;
    auto* idle = world.createObject("o")->addComponent<Idle>();
    const MethodInfo& ping = *idle->classInfo().findMethod("ping");
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) world.schedule(*idle, ping, 0.0, 0.0, Value{});
        world.tick(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DelayedCallScheduleAndFire);

// Resuming routines that wait for the next frame (1,000 routines; items = resumptions).
static void BM_RoutineResume(benchmark::State& state) {
    World world;
    auto* idle = world.createObject("o")->addComponent<Idle>();
    for (int i = 0; i < 1000; ++i) idle->startRoutine(idle->waitFrames());
    for (auto _ : state) world.tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume);

// Counting a tag carried by 50 of 10,000 objects.
static void BM_TagCount(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) {
        GameObject* g = world.createObject("o");
        if (i % 200 == 0) g->setTag("Enemy");
    }
    for (auto _ : state) benchmark::DoNotOptimize(world.countWithTag("Enemy"));
}
BENCHMARK(BM_TagCount);
