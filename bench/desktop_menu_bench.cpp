// The main menu left alone on the desktop: what one settled frame costs and allocates, drawn for real.
//
// BM_DesktopIdleMenuFrame: the "MainMenu" scene in a 1280 x 720 window on SDL's offscreen driver (mesa's
// llvmpipe), through the desktop backend the game runs on. A frame is the game's own (events, the world's frame)
// with the picture then prepared and drawn: the UI laid out, recorded into its batch and drawn (renderFrame), and
// the drawing finished (glFinish). The game's loop (present) would keep such an unchanged picture on screen
// without drawing it; here it is drawn every frame, so the figure is the whole cost of an idle frame that must be
// drawn (after a window exposure, say). allocs_per_frame counts operator new calls (AllocationCount.h).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "game/state/GlobalScripts.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/desktop/GlHeaders.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"

#include "AllocationCount.h"

namespace {

engine::DesktopOptions menuWindow() {
    ::setenv("LP_NUM_THREADS", "2", 0);  // before the first context: llvmpipe reads it once
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
    engine::DesktopOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    return o;
}

constexpr int kWarmUpFrames = 9 * 60;

struct MenuOnDesktop {
    MenuOnDesktop() : backend(menuWindow(), TWINFORM_SOURCE_CONTENT_DIR) {
        GlobalScripts::resetForTests();
        engine::Time::setTimeScale(1);
        engine::Application::setInternetReachability(engine::Reachability::NotReachable);
        if (!backend.open(failure)) {
            failure = "no window: " + failure;
            return;
        }
        engine::Screen::setSize(backend.width(), backend.height());
        if (!engine::installBuildList(world, TWINFORM_SOURCE_CONTENT_DIR, failure)) return;
        if (!world.loadNow(world.buildList().indexOf("MainMenu"))) failure = world.lastLoadError();
    }
    ~MenuOnDesktop() {
        systems.reset();
        engine::Prefs::useStore(nullptr);
        engine::Application::setInternetReachability(engine::Reachability::ViaLocalAreaNetwork);
    }
    void frame() {
        backend.pollEvents(world);
        world.tick(1.0 / 60.0);
        backend.renderFrame(world);
        glFinish();
    }

    engine::ScopedLogCapture log;  // the scene's diagnostic lines stay off the terminal
    engine::World world;
    engine::DesktopBackend backend;
    std::unique_ptr<engine::StandardSystems> systems = engine::installStandardSystems(world);
    std::string failure;
};

void BM_DesktopIdleMenuFrame(benchmark::State& state) {
    MenuOnDesktop menu;
    if (!menu.failure.empty()) {
        state.SkipWithError(menu.failure.c_str());
        return;
    }
    // Nine seconds: the menu's entrance is over, glyphs are in the atlas, buffers are at their working size, and
    // the promoted-app icon has made its first turn (hidden at 8 s, a new icon built at 8.5 s).
    for (int i = 0; i < kWarmUpFrames; ++i) menu.frame();
    bench::startCountingAllocations();
    for (auto _ : state) menu.frame();
    const long long allocations = bench::stopCountingAllocations();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["ui_draw_calls"] = menu.backend.uiRenderer().lastDrawCalls();
}
// Three seconds of frames, all before the icons' next turn (12.5 s): a turn is a change (a new icon built, a
// frame of its own each 6.5 / 8.5 s), not a settled frame.
BENCHMARK(BM_DesktopIdleMenuFrame)->Unit(benchmark::kMicrosecond)->Iterations(180)->Repetitions(3);


}  // namespace
