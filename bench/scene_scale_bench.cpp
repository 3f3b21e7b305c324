// Scene load and unload at scale: a scene of N root objects built from its file, started, and replaced by a
// small scene (which destroys and frees every object of the big one). Both must grow linearly with N: the
// target is BM_SceneLoad/100000 under 1 s and no more than 5x the time of BM_SceneLoad/25000.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/world/World.h"

using namespace engine;

namespace {

struct ScaleContent {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("twinform-scene-scale-bench-" + std::to_string(::getpid()));
    explicit ScaleContent(int roots) {
        std::filesystem::create_directories(dir);
        std::ofstream big(dir / "big.json");
        big << "{\"objects\": [\n";
        for (int i = 0; i < roots; ++i)
            big << (i ? ",\n" : "") << R"({"name": "Root)" << i << R"(", "transform": {"position": [)" << i % 31
                << R"(, 0, )" << i % 17 << "]}}";
        big << "\n]}\n";
        std::ofstream(dir / "small.json") << R"({"objects": [{"name": "Only"}]})";
        std::ofstream(dir / "build.json")
            << R"({"scenes": [{"name": "Big", "file": "big.json"}, {"name": "Small", "file": "small.json"}]})";
    }
    ~ScaleContent() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

static void BM_SceneLoad(benchmark::State& state) {
    const int roots = static_cast<int>(state.range(0));
    ScaleContent content(roots);
    World world;
    world.makeCurrent();
    ContentLoader loader(content.dir);
    std::string error;
    if (!loader.installBuildList(world, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!world.loadNow(0)) {
            state.SkipWithError(world.lastLoadError().c_str());
            break;
        }
        world.loadNow(1);  // the big scene's objects are destroyed
        world.tick(1.0 / 60);  // and freed
    }
    state.counters["roots"] = roots;
}
BENCHMARK(BM_SceneLoad)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
