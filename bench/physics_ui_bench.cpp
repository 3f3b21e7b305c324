// Cost of the physics step and of finding the UI element under the pointer, at sizes a level reaches.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/engine/core/Registration.h"

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIRaycaster.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"

using namespace engine;

namespace {

// A ground, static boxes on a grid and falling spheres: one frame of exactly one physics step.
void BM_PhysicsFrame(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    World world;
    // Held in a local for the whole run; being declared after the world, it is destroyed before
    // the world is.
    auto systems = installStandardSystems(world);
    auto* ground = world.createObject("Ground");
    ground->transform().setLocalScale({200, 1, 200});
    ground->addComponent<BoxCollider>();
    // Walls stand 4 apart in rows of 20, and each ball starts 2 further along x and 2 higher than
    // its wall. For i = 21 the wall is at (-36, 1, -36) and the ball at (-34, 3, -36).
    for (int i = 0; i < bodies; ++i) {
        auto* wall = world.createObject("Wall");
        wall->transform().setPosition({static_cast<float>(i % 20) * 4 - 40, 1, static_cast<float>(i / 20) * 4 - 40});
        wall->addComponent<BoxCollider>();
        auto* ball = world.createObject("Ball");
        ball->transform().setPosition({static_cast<float>(i % 20) * 4 - 38, 3, static_cast<float>(i / 20) * 4 - 40});
        ball->addComponent<Rigidbody>();
        ball->addComponent<SphereCollider>();
    }
    // 100 ticks of 0.02 are 2 seconds of simulated time, spent outside the timed loop so that the
    // fall is not measured.
    for (int i = 0; i < 100; ++i) world.tick(0.02);  // settle on the ground
    for (auto _ : state) world.tick(0.02);
    // One wall and one ball per body, plus the ground: 101 for the argument 50 and 401 for 200.
    state.counters["colliders"] = 2 * bodies + 1;
}
BENCHMARK(BM_PhysicsFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The miss case. Box centres lie at x = 0, 3 ... 57 and z = 5, 8 ... 62, and the ray runs along +z
// at x = 1, between the first two columns, so boxes less than 2 wide are never met.
void BM_Raycast(benchmark::State& state) {
    World world;
    auto systems = installStandardSystems(world);
    for (int i = 0; i < 400; ++i) {
        auto* box = world.createObject("Box");
        box->transform().setPosition({static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3 + 5});
        box->addComponent<BoxCollider>();
    }
    for (auto _ : state) benchmark::DoNotOptimize(Physics::raycast({1, 0, 0}, {0, 0, 1}));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// The same boxes; the rays hit: along a row from outside, and down a column from inside the field.
void BM_RaycastHit(benchmark::State& state) {
    World world;
    auto systems = installStandardSystems(world);
    for (int i = 0; i < 400; ++i) {
        auto* box = world.createObject("Box");
        box->transform().setPosition({static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3 + 5});
        box->addComponent<BoxCollider>();
    }
    int n = 0;
    for (auto _ : state) {
        // Even passes cast down column 9 (x = 27) from z = 20, which is the centre of box 109; odd
        // passes cast along row 9 (z = 5 + 9 * 3 = 32) from 10 units before its first box. The
        // reported time is therefore a mean of the two rays. Changing the grid spacing means
        // choosing new origins.
        benchmark::DoNotOptimize(n % 2 ? Physics::raycast({-10, 0, 32}, {1, 0, 0}) : Physics::raycast({27, 0, 20}, {0, 0, 1}));
        ++n;
    }
}
BENCHMARK(BM_RaycastHit)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    World world;
    auto systems = installStandardSystems(world);
    for (int i = 0; i < 400; ++i) {
        auto* box = world.createObject("Box");
        box->transform().setPosition({static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3 + 5});
        box->addComponent<BoxCollider>();
    }
    // The sphere sits amid columns 9 and 10 and rows 9 and 10: the centres (27, 32), (30, 32),
    // (27, 35) and (30, 35) are within 3 of it, the farthest at about 2.83. Other boxes can only
    // be touched by their edges.
    for (auto _ : state) benchmark::DoNotOptimize(Physics::overlapSphere({28, 0, 33}, 3));
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

// A battle's shape: kinematic walkers (capsules, 5 m/s, leaving their slack most frames) among static boxes
// and trigger zones, each looking for the player with a ray every frame.
void BM_PhysicsFrameWalkers(benchmark::State& state) {
    const int walkers = static_cast<int>(state.range(0));
    World world;
    auto systems = installStandardSystems(world);
    auto* ground = world.createObject("Ground");
    ground->transform().setLocalScale({200, 1, 200});
    ground->addComponent<BoxCollider>();
    for (int i = 0; i < 200; ++i) {
        auto* wall = world.createObject("Wall");
        wall->transform().setPosition({static_cast<float>(i % 20) * 4 - 40, 1, static_cast<float>(i / 20) * 4 - 40});
        wall->addComponent<BoxCollider>();
    }
    for (int i = 0; i < 20; ++i) {
        auto* zone = world.createObject("Zone");
        // Zones are 16 apart in rows of 5, at z = -40, -24, -8 and 8. With 200 walkers the last
        // walker row is at z = -4, so the zones at z = 8, which reach down to z = 5, stay out of
        // the walkers' way.
        zone->transform().setPosition({static_cast<float>(i % 5) * 16 - 40, 1, static_cast<float>(i / 5) * 16 - 40});
        auto* box = zone->addComponent<BoxCollider>();
        box->size = {6, 2, 6};
        box->isTrigger = true;
    }
    std::vector<GameObject*> bodies;
    for (int i = 0; i < walkers; ++i) {
        auto* w = world.createObject("Walker");
        w->transform().setPosition({static_cast<float>(i % 20) * 4 - 38, 1.5f, static_cast<float>(i / 20) * 4 - 40});
        w->addComponent<Rigidbody>()->isKinematic = true;
        w->addComponent<CapsuleCollider>()->radius = 0.4f;
        bodies.push_back(w);
    }
    const Vec3 player{0, 1.5f, 0};
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            Transform& tr = bodies[i]->transform();
            Vec3 p = tr.position();
            // Neighbours walk in opposite directions and turn every 4 seconds of t. At 0.1 a frame
            // that is about 200 frames and 20 units each way, so walkers return to their start
            // every 8 seconds and the layout does not drift away during a long run.
            float dir = (i % 2 ? 1.0f : -1.0f) * (std::fmod(t, 8.0f) < 4 ? 1.0f : -1.0f);
            tr.setPosition({p.x + 0.1f * dir, p.y, p.z});
            // The direction is not normalised here. It cannot be zero with 200 walkers, whose z
            // stays between -40 and -4 while the player is at z = 0; an argument above 200 would
            // add a row at z = 0. Rays alternate with moves, so each query follows transform
            // changes that no tick has processed yet.
            benchmark::DoNotOptimize(Physics::raycast(tr.position(), player - tr.position(), 60));
        }
        world.tick(0.02);
    }
    state.counters["colliders"] = 1 + 200 + 20 + walkers;
}
BENCHMARK(BM_PhysicsFrameWalkers)->Arg(200)->Unit(benchmark::kMicrosecond);

// A menu of 20 panels with 10 elements each; the pointer lands on the last panel.
void BM_UiHitTest(benchmark::State& state) {
    World world;
    auto systems = installStandardSystems(world);
    auto* root = world.createObject("Canvas");
    root->addComponent<Canvas>();
    // Adds one image under the parent. With both anchors and the pivot at (0, 0), x and y are
    // offsets from the parent's minimum corner and w and h are the plain size, which keeps the
    // pointer position below easy to work out.
    auto make = [&](GameObject* parent, float x, float y, float w, float h) {
        auto* go = world.createObject("E");
        go->setParent(parent, false);
        auto* rt = go->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {w, h};
        rt->setAnchoredPosition({x, y});
        go->addComponent<ui::Image>();
        return go;
    };
    for (int p = 0; p < 20; ++p) {
        auto* panel = make(root, static_cast<float>(p % 5) * 250, static_cast<float>(p / 5) * 170, 240, 160);
        for (int e = 0; e < 10; ++e) make(panel, static_cast<float>(e % 5) * 48, static_cast<float>(e / 5) * 80, 40, 70);
    }
    // Panel 19 starts at (4 * 250, 3 * 170) = (1000, 510), so the pointer is at (10, 10) inside
    // it, which is also within its first element (40 by 70 at the panel's corner). Both the panel
    // and that child lie under the pointer, among 220 images.
    for (auto _ : state) benchmark::DoNotOptimize(ui::UIRaycaster::topmostAt({1010, 520}));
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
