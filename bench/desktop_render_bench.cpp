// One rendered frame of the busiest scene at 1280 x 720 on mesa's software rasteriser with two threads, the
// frame finished (glFinish) inside the timing. Goal: 16.7 ms (60 frames a second).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/desktop/GlHeaders.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/world/StandardSystems.h"
#include "platform/engine/world/World.h"

namespace {

const std::string kDesktopContent = std::string(TWINFORM_SHARED_FIXTURES_DIR) + "/../desktop";

void BM_RenderFrame(benchmark::State& state) {
    // Before the first context: llvmpipe reads its thread count once.
    ::setenv("LP_NUM_THREADS", "2", 0);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
    engine::World world;
    engine::DesktopOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    engine::DesktopBackend backend(o, kDesktopContent);
    std::string error;
    if (!backend.open(error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    auto systems = engine::installStandardSystems(world);
    engine::Screen::setSize(backend.width(), backend.height());
    engine::ContentLoader loader(kDesktopContent);
    if (!loader.installBuildList(world, error) || !world.loadNow(world.buildList().indexOf("Busy"))) {
        state.SkipWithError(("no scene: " + error).c_str());
        return;
    }
    for (int i = 0; i < 5; ++i) {  // uploads, shader compiles and glyphs happen here, not in the timing
        backend.pollEvents(world);
        world.tick(1.0 / 60.0);
        backend.renderFrame(world);
        glFinish();
    }
    for (auto _ : state) {
        backend.renderFrame(world);
        glFinish();
    }
    state.counters["draws"] = backend.sceneRenderer().lastDrawCount();
    state.counters["draw_calls"] = backend.sceneRenderer().lastBatchCount();
    state.counters["ui_draw_calls"] = backend.uiRenderer().lastDrawCalls();
    state.SetLabel(std::string("LP_NUM_THREADS=") + ::getenv("LP_NUM_THREADS"));
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
