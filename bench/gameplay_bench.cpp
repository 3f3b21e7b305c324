// One headless frame of the game scene in play, and what an idle frame allocates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/combat/Spawner.h"
#include "game/missions/LevelPressure.h"
#include "game/missions/MissionHandler.h"
#include "game/scene/GameManager1.h"
#include "game/state/GlobalScripts.h"
#include "game/state/StoredKeys.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/SoftMixer.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterAI.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/Gun.h"
#include "platform/engine/input/VirtualButtons.h"

#include "AllocationCount.h"

namespace {

// "GamePlay" at a level, briefing closed, a few seconds into play. Fighting: every zombie of the level (its
// group and the robot's group) stands round the robot, walking in and striking, and the enemy vehicle fires at the
// jet's place; the pool is made deep enough that the robot outlives the measurement.
struct GamePlayAt {
    explicit GamePlayAt(int level, bool fighting = false) {
        engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
        engine::Prefs::setInt(StoredKeys::CurrentLevel, level);
        std::string error;
        if (!engine::installBuildList(world, TWINFORM_SOURCE_CONTENT_DIR, error) ||
            !world.loadNow(world.buildList().indexOf("GamePlay"))) {
            failure = error.empty() ? world.lastLoadError() : error;
            return;
        }
        world.tick(1.0 / 60);
        // The whole group out at once, not in the level's waves: the busiest frame.
        for (auto* pressure : world.findObjectsOfType<LevelPressure>()) pressure->openingWave.assign(20, 1000);
        GameManager1::instance->showUI();
        if (fighting)
            gatherTheFight();
        else
            deepPool();
        // Buffers at their working size, and as many shots, tracers and sounds in flight as the fight comes to.
        for (int i = 0; i < 1200; ++i) world.tick(1.0 / 60);
        // However many frames the measurement takes, the clock must not run out and end the level.
        MissionHandler::instance->time = 1e6f;
        enemies = world.countWithTag("Enemy");
        if (fighting && !kits::CharacterAI::firing()) failure = "the zombies are not fighting";
    }
    void gatherTheFight() {
        // Level 10 shows the robot's fifth group when the robot form is active.
        MissionHandler::instance->robotEnemies.at(4)->setActive(true);
        engine::GameObject* robot = world.find("/Robot");
        const engine::Vec3 at = robot->transform().position();
        int i = 0;
        for (auto* ai : world.findObjectsOfType<kits::CharacterAI>()) {
            const float angle = static_cast<float>(i) * 0.7f;
            const float r = 3.0f + static_cast<float>(i % 5) * 2.5f;
            ai->transform().setPosition(at + engine::Vec3{r * std::cos(angle), 0, r * std::sin(angle)});
            ++i;
        }
        // The robot fires its rifle all along (flash, streak, impact, hit markers): enemies too tough to die (the
        // zombies, and the vehicle and drone its stray rounds reach) and a magazine that never runs out keep the
        // fight as it is: a kill is an event (a body copied, its physics added), not the fight's settled frame.
        for (auto* h : world.findObjectsOfType<kits::CharacterHealth>())
            if (h->gameObject() != robot) h->health = h->maxHealth = 1e12f;
        engine::GameObject* rifleObject = world.activeScene()->findPath("Robot/Guns/Rifle");
        world.find("/Robot/Guns/Sniper")->setActive(false);
        rifleObject->setActive(true);
        auto* rifle = rifleObject->getComponent<kits::Gun>();
        rifle->loaded = rifle->magazineSize = 1 << 30;
        if (auto* z = world.findObjectsOfType<kits::CharacterAI>().front()) rifle->aimAtObject(z->gameObject());
        engine::VirtualButtons::setDown("fire");
        deepPool();
    }
    // The level's zombies walk in on the robot from afar: a pool deep enough that it outlives the measurement.
    // (The pool is clamped to the robot's maximum on every hit.)
    void deepPool() {
        world.find("/Robot")->getComponent<kits::CharacterHealth>()->maxHealth = 1e12f;
        GameManager1::healthval = 1e12f;
        GameManager1::totalhealthval = 1e12f;
    }
    ~GamePlayAt() {
        systems.reset();
        engine::Prefs::useStore(nullptr);
    }

    engine::World world;
    std::unique_ptr<engine::StandardSystems> systems = engine::installStandardSystems(world);
    // No log sink: the scene's diagnostic lines (a shot's among them) go nowhere. A capture would keep them, and
    // the lines of a long run would grow the store that holds them, which is not the game's frame.
    std::string failure;
    int enemies = 0;
};


// Frames of level 10 (12 zombies) in play; counters: the enemies active and the heap allocations per frame.
void runFrames(benchmark::State& state, GamePlayAt& game) {
    if (!game.failure.empty()) {
        state.SkipWithError(game.failure.c_str());
        return;
    }
    const std::size_t soundsBefore = engine::Audio::oneShotCount();
    bench::startCountingAllocations();
    for (auto _ : state) game.world.tick(1.0 / 60);
    const long long allocations = bench::stopCountingAllocations();
    state.counters["voices"] = static_cast<double>(engine::Audio::voices().size());
    state.counters["sounds/frame"] = static_cast<double>(engine::Audio::oneShotCount() - soundsBefore) /
                                     static_cast<double>(state.iterations());
    state.counters["enemies"] = game.enemies;
    int striking = 0;
    for (auto* ai : game.world.findObjectsOfType<kits::CharacterAI>()) striking += ai->attacking();
    state.counters["striking"] = striking;
    if (auto* rifle = game.world.find("/Robot/Guns/Rifle"); rifle && rifle->activeInHierarchy())
        state.counters["shots"] = rifle->getComponent<kits::Gun>()->shotsFired();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (!GlobalScripts::GameStarted || engine::Time::timeScale() != 1) {
        state.SkipWithError("the level was not in play");
    }
}

}  // namespace

// One whole frame of the busiest level (10) with all its enemies fighting: its zombies and the robot's group
// striking the robot, the vehicle firing, the drone turning, and the robot firing its rifle into them with all
// the shot and hit feedback.
static void BM_GamePlayFrame(benchmark::State& state) {
    GamePlayAt game(10, true);
    runFrames(state, game);
}
BENCHMARK(BM_GamePlayFrame);

// The same frame with its sound mixed as the desktop's audio device would take it: a frame's worth of stereo
// samples (1/60 s at 44.1 kHz) from the game's own mixer. On the desktop the mixing runs on SDL's audio thread.
static void BM_GamePlayFrameMixed(benchmark::State& state) {
    GamePlayAt game(10, true);
    engine::SoftMixer mixer;
    engine::Audio::setOutput(&mixer);
    std::vector<float> out(2 * 735);
    if (!game.failure.empty()) {
        state.SkipWithError(game.failure.c_str());
        return;
    }
    for (auto _ : state) {
        game.world.tick(1.0 / 60);
        mixer.render(out.data(), 735);
    }
    state.counters["voices"] = static_cast<double>(engine::Audio::voices().size());
    state.counters["mixed"] = mixer.liveVoices();
    engine::Audio::setOutput(nullptr);
}
BENCHMARK(BM_GamePlayFrameMixed);

// The same frame without the physics system's step, which gathers its colliders afresh on every step: what the
// game's own components and the rest of the frame cost and allocate.
static void BM_GamePlayFrameWithoutPhysicsStep(benchmark::State& state) {
    GamePlayAt game(10);
    game.world.removeHook(&game.systems->physics());
    runFrames(state, game);
}
BENCHMARK(BM_GamePlayFrameWithoutPhysicsStep);

// The spawner's step with 1,000 objects of its tag in the scene: the tag count it makes every frame.
static void BM_SpawnerTagCount(benchmark::State& state) {
    engine::World world;
    auto systems = engine::installStandardSystems(world);
    world.resetToEmptyScene();
    engine::GameObject* templ = world.createObject("Crawler", &world.templateScene());
    templ->setTag("Crawler");
    for (int i = 0; i < 1000; ++i) world.createObject("Crawler" + std::to_string(i))->setTag("Crawler");
    auto* spawner = world.createObject("Spawner")->addComponent<Spawner>();
    spawner->Objectman = templ;
    spawner->enemyCount = 1000;  // full: it counts and spawns nothing
    for (auto _ : state) spawner->update();
    if (world.countWithTag("Crawler") != 1000) state.SkipWithError("the spawner spawned");
}
BENCHMARK(BM_SpawnerTagCount);
