// One headless frame of the game scene in play, and what an idle frame allocates.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "game/missions/MissionHandler.h"
#include "game/scene/GameManager1.h"
#include "game/state/GlobalScripts.h"
#include "game/state/StoredKeys.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/StandardSystems.h"
#include "platform/engine/world/World.h"

// Heap allocations made through operator new, counted while `g_counting` is set.
namespace {
bool g_counting = false;
long long g_allocations = 0;
}  // namespace

// Not inlined: g++ would otherwise see the replaced new's memory reach free() and call it a mismatch.
[[gnu::noinline]] void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return ::operator new(n); }
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(n ? n : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// "GamePlay" at a level, briefing closed, a few seconds into play.
struct GamePlayAt {
    explicit GamePlayAt(int level) {
        engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
        engine::Prefs::setInt(StoredKeys::CurrentLevel, level);
        std::string error;
        if (!engine::installBuildList(world, TWINFORM_SOURCE_CONTENT_DIR, error) ||
            !world.loadNow(world.buildList().indexOf("GamePlay"))) {
            failure = error.empty() ? world.lastLoadError() : error;
            return;
        }
        world.tick(1.0 / 60);
        GameManager1::instance->showUI();
        for (int i = 0; i < 300; ++i) world.tick(1.0 / 60);  // buffers at their working size
        // However many frames the measurement takes, the clock must not run out and end the level.
        MissionHandler::instance->time = 1e6f;
        enemies = world.countWithTag("Enemy");
    }
    ~GamePlayAt() {
        systems.reset();
        engine::Prefs::useStore(nullptr);
    }

    engine::World world;
    std::unique_ptr<engine::StandardSystems> systems = engine::installStandardSystems(world);
    engine::ScopedLogCapture log;  // the scene's diagnostic lines stay off the terminal
    std::string failure;
    int enemies = 0;
};


// Frames of level 10 (12 zombies) in play; counters: the enemies active and the heap allocations per frame.
void runFrames(benchmark::State& state, GamePlayAt& game) {
    if (!game.failure.empty()) {
        state.SkipWithError(game.failure.c_str());
        return;
    }
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state) game.world.tick(1.0 / 60);
    g_counting = false;
    state.counters["enemies"] = game.enemies;
    state.counters["allocs/frame"] = static_cast<double>(g_allocations) / static_cast<double>(state.iterations());
    if (!GlobalScripts::GameStarted || engine::Time::timeScale() != 1) {
        state.SkipWithError("the level was not in play");
    }
}

}  // namespace

// One whole frame.
static void BM_GamePlayFrame(benchmark::State& state) {
    GamePlayAt game(10);
    runFrames(state, game);
}
BENCHMARK(BM_GamePlayFrame);

// The same frame without the physics system's step, which gathers its colliders afresh on every step: what the
// game's own components and the rest of the frame cost and allocate.
static void BM_GamePlayFrameWithoutPhysicsStep(benchmark::State& state) {
    GamePlayAt game(10);
    game.world.removeHook(&game.systems->physics());
    runFrames(state, game);
}
BENCHMARK(BM_GamePlayFrameWithoutPhysicsStep);
