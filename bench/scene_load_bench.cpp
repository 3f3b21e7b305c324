// Scene data costs: loading a 2,000-object scene file from disk (target: under 20 ms) and copying a 20-object
// template (target: under 20 us a copy).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/JsonDocument.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/world/World.h"

using namespace engine;

namespace {

enum class BenchRole { Scout, Guard, Boss };

}  // namespace

TF_ENUM_NAMES(BenchRole, "Scout", "Guard", "Boss");

namespace {

// A typical game component: numbers, a vector, a string, an enumeration, a list and references.
struct SceneBenchUnit : Component {
    int health = 100;
    float speed = 1;
    Vec3 offset;
    std::string label;
    BenchRole role = BenchRole::Scout;
    std::vector<int> path;
    Ref<GameObject> target;
    Ref<SceneBenchUnit> leader;
    void visitFields(FieldVisitor& v) override {
        Component::visitFields(v);
        v.field("health", health);
        v.field("speed", speed);
        v.field("offset", offset);
        v.field("label", label);
        v.field("role", role);
        v.field("path", path);
        v.field("target", target);
        v.field("leader", leader);
    }
};

struct SceneBenchMarker : Component {
    Color tint;
    bool flag = false;
    void visitFields(FieldVisitor& v) override {
        Component::visitFields(v);
        v.field("tint", tint);
        v.field("flag", flag);
    }
};

}  // namespace

TF_COMPONENT(SceneBenchUnit);
TF_COMPONENT(SceneBenchMarker);

namespace {

// One object: a transform, a unit with references to its parent group, and a marker on every other one.
std::string objectJson(const std::string& name, const std::string& groupPath, int i, const std::string& children) {
    std::string s = R"({"name": ")" + name + R"(", "tag": "Enemy", "transform": {"position": [)" +
                    std::to_string(i % 17) + ", 0, " + std::to_string(i % 13) +
                    R"(], "rotation": [0, )" + std::to_string(i % 360) + R"(, 0], "scale": [1, 1, 1]}, "components": [)";
    s += R"({"type": "SceneBenchUnit", "fields": {"health": )" + std::to_string(50 + i % 50) +
         R"(, "speed": 2.5, "offset": [0, 1, 0], "label": "unit )" + std::to_string(i) +
         R"(", "role": "Guard", "path": [1, 2, 3], "target": ")" + groupPath + R"(", "leader": {"object": ")" +
         groupPath + R"(", "component": "SceneBenchUnit"}}})";
    if (i % 2 == 0) s += R"(, {"type": "SceneBenchMarker", "fields": {"tint": "#ff8000", "flag": true}})";
    s += "]";
    if (!children.empty()) s += R"(, "children": [)" + children + "]";
    return s + "}";
}

// groups x (1 + childrenPerGroup) objects.
std::string sceneJson(int groups, int childrenPerGroup, const char* listKey) {
    std::string roots;
    int n = 0;
    for (int g = 0; g < groups; ++g) {
        std::string group = "Group" + std::to_string(g);
        std::string path = "/" + group;
        std::string children;
        for (int c = 0; c < childrenPerGroup; ++c) {
            if (c) children += ", ";
            children += objectJson("Unit" + std::to_string(c), path, n++, "");
        }
        if (g) roots += ",\n";
        roots += objectJson(group, path, n++, children);
    }
    return std::string("{\"") + listKey + "\": [\n" + roots + "\n]}\n";
}

struct TempContent {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("twinform-scene-bench-" + std::to_string(::getpid()));
    TempContent() { std::filesystem::create_directories(dir); }
    ~TempContent() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

// Reads, parses and builds a 2,000-object scene file (100 groups of 20), as a scene load does.
static void BM_LoadScene2000Objects(benchmark::State& state) {
    TempContent content;
    std::ofstream(content.dir / "big.json") << sceneJson(100, 19, "objects");
    World world;
    ContentLoader loader(content.dir);
    std::string error;
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>(world, "Big", -1);
        if (!loader.loadScene(*scene, "big.json", error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        if (scene->objectCount() != 2000) state.SkipWithError("wrong object count");
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = 2000;
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

// 1,000 copies of a 20-object template into the running scene; "copy" is the time of one.
static void BM_Copy20ObjectTemplate1000Times(benchmark::State& state) {
    World world;
    ContentLoader loader(std::filesystem::temp_directory_path());
    std::string error;
    if (!loader.loadTemplateTexts(world, {{"squad.json", sceneJson(1, 19, "templates")}}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameObject* squad = loader.findTemplate("Group0");
    world.resetToEmptyScene("Copies");
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(world.instantiate(*squad, Vec3(float(i), 0, 0), Quat()));
        state.PauseTiming();
        world.resetToEmptyScene("Copies");
        state.ResumeTiming();
    }
    state.counters["copy"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Copy20ObjectTemplate1000Times)->Unit(benchmark::kMillisecond);

// The JSON part of that load alone: parsing the file's text into a document and freeing it.
static void BM_ParseScene2000ObjectsJsonOnly(benchmark::State& state) {
    std::string text = sceneJson(100, 19, "objects");
    std::string error;
    for (auto _ : state) {
        JsonDocument doc;
        if (!doc.parse(text, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(doc.root());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseScene2000ObjectsJsonOnly)->Unit(benchmark::kMillisecond);
