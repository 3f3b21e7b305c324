// One rendered frame at 1280 x 720 on mesa's software rasteriser with two threads, the frame finished
// (glFinish) inside the timing. Goal: 16.7 ms (60 frames a second) for the busiest mission.
//
// BM_RenderFrame: the game's "GamePlay" scene at its busiest level, as a player sees it at the height of the
// fight: briefing closed, the level's zombies brought into the robot's view and two seconds of play in which
// they walk in and strike. BM_RenderFrameAtLevel: the same for the other crowded levels (13 to 20), which is how
// the busiest was picked. BM_RenderFrameStress: a test scene of 432 models and a HUD, more draws than any
// mission has, which keeps the batching honest.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RenderBenchScene.h"
#include "game/missions/MissionHandler.h"
#include "game/scene/GameManager1.h"
#include "game/state/GlobalScripts.h"
#include "game/state/StoredKeys.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/desktop/GlHeaders.h"
#include "platform/backends/desktop/SceneRenderer.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/render/GraphicsSettings.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterAI.h"
#include "platform/kits/character/CharacterHealth.h"

namespace {

double processCpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

const std::string kStressContent = std::string(TWINFORM_SHARED_FIXTURES_DIR) + "/../desktop";
// Level 10: the most enemies of any level (13) in front of the street's buildings; of the crowded levels its
// frame costs the most (BM_RenderFrameAtLevel, the README has the figures).
constexpr int kBusiestLevel = 10;

// A 1280 x 720 window on the offscreen driver with llvmpipe on two threads, and a world on the standard systems.
struct RenderRig {
    explicit RenderRig(const std::string& content, int width = 1280, int height = 720, std::optional<bool> vsync = false)
        : backend(options(width, height, vsync), content) {
        if (!backend.open(failure)) {
            failure = "no window: " + failure;
            return;
        }
        engine::Screen::setSize(backend.width(), backend.height());
        if (!engine::installBuildList(world, content, failure)) failure = "no build list: " + failure;
    }
    ~RenderRig() {
        systems.reset();
        engine::Prefs::useStore(nullptr);
    }
    static engine::DesktopOptions options(int width, int height, std::optional<bool> vsync) {
        // Before the first context: llvmpipe reads its thread count once.
        ::setenv("LP_NUM_THREADS", "2", 0);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
        engine::DesktopOptions o;
        o.width = width;
        o.height = height;
        o.vsync = vsync;
        return o;
    }
    bool load(const std::string& scene) {
        if (!failure.empty()) return false;
        const int index = world.buildList().indexOf(scene);
        if (index < 0 || !world.loadNow(index)) {
            failure = "no scene " + scene + ": " + world.lastLoadError();
            return false;
        }
        return true;
    }
    // Frames as the game runs them, drawn too: uploads, shader compiles and glyphs happen here, not in the timing.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            backend.pollEvents(world);
            world.tick(1.0 / 60.0);
            backend.renderFrame(world);
        }
        glFinish();
    }
    void measure(benchmark::State& state, const std::string& shot) {
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
        const double cpuBefore = processCpuSeconds();
        for (auto _ : state) {
            backend.renderFrame(world);
            glFinish();
        }
        // The rasteriser's threads included: steadier than the wall time on a busy machine, for comparisons.
        state.counters["cpu_ms_all_threads"] =
            (processCpuSeconds() - cpuBefore) * 1e3 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        // TWINFORM_BENCH_SHOTS=folder: the measured frame as a PNG there, to look at what was timed.
        if (const char* folder = ::getenv("TWINFORM_BENCH_SHOTS")) {
            std::vector<std::uint8_t> png = backend.readPixels().encodePng();
            std::ofstream(std::string(folder) + "/" + shot + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        state.counters["draws"] = backend.sceneRenderer().lastDrawCount();
        state.counters["draw_calls"] = backend.sceneRenderer().lastBatchCount();
        state.counters["ui_draw_calls"] = backend.uiRenderer().lastDrawCalls();
        state.counters["ui_triangles"] = static_cast<double>(backend.uiRenderer().lastTriangles());
        state.SetLabel(std::string("LP_NUM_THREADS=") + ::getenv("LP_NUM_THREADS"));
    }

    engine::ScopedLogCapture log;  // the scene's diagnostic lines stay off the terminal
    engine::World world;
    engine::DesktopBackend backend;
    std::unique_ptr<engine::StandardSystems> systems = engine::installStandardSystems(world);
    std::string failure;
};

// The same gathering the browser's benchmark uses.
void gatherInView(engine::World& world) { app::RenderBenchScene::gatherInView(world); }

// percent: the stored render scale ("Graphics.RenderScale"); 0 leaves it to the window's size.
void renderGamePlay(benchmark::State& state, int level, int width = 1280, int height = 720, int percent = 0) {
    GlobalScripts::resetForTests();
    engine::Time::setTimeScale(1);
    RenderRig rig(TWINFORM_SOURCE_CONTENT_DIR, width, height);
    engine::Prefs::setInt(StoredKeys::CurrentLevel, level);
    if (percent > 0) engine::Prefs::setInt(engine::GraphicsSettings::kRenderScaleKey, percent);
    if (rig.load("GamePlay")) {
        rig.play(1);
        // The briefing's close button, tapped as a player does.
        if (engine::GameObject* close = rig.world.activeScene()->findPath("/Canvas/MissionPanel/Box/CloseButton")) {
            engine::InputSystem::tap(*close);
        } else {
            rig.failure = "no briefing close button";
        }
        rig.play(1);
        gatherInView(rig.world);
        rig.play(120);  // two seconds of play: the zombies walk in and strike
        if (MissionHandler::instance == nullptr || !GlobalScripts::GameStarted || engine::Time::timeScale() != 1)
            rig.failure = "the mission is not in play";
    }
    rig.measure(state, "level" + std::to_string(level) + (width == 1280 ? "" : "-" + std::to_string(height) + "p"));
    state.counters["enemies"] = rig.world.countWithTag("Enemy");
    state.counters["render_scale"] = rig.backend.renderScale();
    state.counters["scene_rows"] = rig.backend.sceneHeight();
}

void BM_RenderFrame(benchmark::State& state) { renderGamePlay(state, kBusiestLevel); }
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floors under BM_RenderFrame, on the same window: a bare clear of colour and depth and the finish
// (BM_RenderFloorClear), and the mission's sky alone, every model, sprite and the UI left out (BM_RenderFloorSky).
void BM_RenderFloorClear(benchmark::State& state) {
    RenderRig rig(TWINFORM_SOURCE_CONTENT_DIR);
    if (!rig.failure.empty()) {
        state.SkipWithError(rig.failure.c_str());
        return;
    }
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 1280, 720);
        glDepthMask(GL_TRUE);
        glClearColor(0.4f, 0.6f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
    state.SetLabel(std::string("LP_NUM_THREADS=") + ::getenv("LP_NUM_THREADS"));
}
BENCHMARK(BM_RenderFloorClear)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

void BM_RenderFloorSky(benchmark::State& state) {
    GlobalScripts::resetForTests();
    engine::Time::setTimeScale(1);
    RenderRig rig(TWINFORM_SOURCE_CONTENT_DIR);
    engine::Prefs::setInt(StoredKeys::CurrentLevel, kBusiestLevel);
    if (!rig.load("GamePlay")) {
        state.SkipWithError(rig.failure.c_str());
        return;
    }
    rig.play(2);
    for (engine::MeshRenderer* mr : rig.world.findObjectsOfType<engine::MeshRenderer>()) mr->setEnabled(false);
    for (engine::SpriteRenderer* sr : rig.world.findObjectsOfType<engine::SpriteRenderer>()) sr->setEnabled(false);
    engine::SceneRenderer& scene = rig.backend.sceneRenderer();
    scene.render(rig.world, 1280, 720);
    glFinish();
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        scene.render(rig.world, 1280, 720);
        glFinish();
    }
    state.counters["draws"] = scene.lastDrawCount();
    state.SetLabel(std::string("LP_NUM_THREADS=") + ::getenv("LP_NUM_THREADS"));
}
BENCHMARK(BM_RenderFloorSky)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// The same frame in a 1920 x 1080 window at the default render scale (the 3D frame at about 720 rows, the UI at
// full size), and at full scale beside it.
void BM_RenderFrame1080(benchmark::State& state) { renderGamePlay(state, kBusiestLevel, 1920, 1080); }
BENCHMARK(BM_RenderFrame1080)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
void BM_RenderFrame1080FullScale(benchmark::State& state) { renderGamePlay(state, kBusiestLevel, 1920, 1080, 100); }
BENCHMARK(BM_RenderFrame1080FullScale)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_RenderFrameAtLevel(benchmark::State& state) { renderGamePlay(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_RenderFrameAtLevel)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->DenseRange(13, 20);

void BM_RenderFrameStress(benchmark::State& state) {
    RenderRig rig(kStressContent);
    if (rig.load("Busy")) rig.play(5);
    rig.measure(state, "stress");
}
BENCHMARK(BM_RenderFrameStress)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The main menu left alone in the game's own frame loop (events, the frame clock, the world's frame, present)
// at the default settings, vsync included, for a few seconds: the CPU time of all threads per second of wall
// time, and the frames drawn and the frames run per second.
void BM_IdleMainMenu(benchmark::State& state) {
    GlobalScripts::resetForTests();
    engine::Time::setTimeScale(1);
    engine::Application::setInternetReachability(engine::Reachability::NotReachable);
    RenderRig rig(TWINFORM_SOURCE_CONTENT_DIR, 1280, 720, std::nullopt);
    if (!rig.load("MainMenu")) {
        state.SkipWithError(rig.failure.c_str());
        return;
    }
    using clock = std::chrono::steady_clock;
    auto runFor = [&](double seconds) {
        long long frames = 0;
        const auto end = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
        while (clock::now() < end) {
            rig.backend.pollEvents(rig.world);
            rig.world.tick(rig.backend.nextFrameStep());
            rig.backend.present(rig.world);
            ++frames;
        }
        return frames;
    };
    runFor(1.0);  // the first frames: the vsync check, the menu's entrance
    double cpu = 0, wall = 0;
    long long frames = 0, drawn = 0;
    for (auto _ : state) {
        const long long drawnBefore = rig.backend.framesDrawn();
        const double cpuBefore = processCpuSeconds();
        const auto start = clock::now();
        frames += runFor(4.0);
        wall += std::chrono::duration<double>(clock::now() - start).count();
        cpu += processCpuSeconds() - cpuBefore;
        drawn += rig.backend.framesDrawn() - drawnBefore;
    }
    state.counters["cpu_per_wall"] = cpu / wall;
    state.counters["frames_drawn_per_s"] = static_cast<double>(drawn) / wall;
    state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
    state.SetLabel(std::string("vsync fallback ") + (rig.backend.vsyncFallback() ? "on" : "off") + ", refresh " +
                   std::to_string(rig.backend.refreshRate()));
    engine::Application::setInternetReachability(engine::Reachability::ViaLocalAreaNetwork);
}
BENCHMARK(BM_IdleMainMenu)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
