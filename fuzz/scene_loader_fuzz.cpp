// Fuzzes scene and template loading with arbitrary bytes: JSON parsing, the two passes over the field lists,
// reference resolution and bindings. Nothing may crash or leak (the sanitizers watch); a scene that loads must
// also survive being run, copied and read back field by field.
//
// Seeds: tests/fixtures/scenes (whole files); dictionary: fuzz/scene_loader.dict.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/FieldAccess.h"
#include "platform/engine/core/MethodBinding.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/world/World.h"

using namespace engine;

namespace {

enum class FuzzMode { Off, Slow, Fast };

}  // namespace

TF_ENUM_NAMES(FuzzMode, "Off", "Slow", "Fast");

namespace {

struct FuzzPart {
    int count = 0;
    FuzzMode mode = FuzzMode::Off;
    std::vector<Ref<GameObject>> points;
    void visitFields(FieldVisitor& v) {
        v.field("count", count);
        v.field("mode", mode);
        v.field("points", points);
    }
};

class FuzzObject : public Object {};

struct FuzzReceiver : Component {
    int level = 0;
    void hit() {}
    void setLevel(int n) { level = n; }
    void setVolume(float) {}
    void visitFields(FieldVisitor& v) override {
        Component::visitFields(v);
        v.field("level", level);
    }
};

struct FuzzProbe : Component {
    bool flag = false;
    int count = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Vec2 size;
    Vec3 offset;
    Quat turn;
    Color tint;
    FuzzMode mode = FuzzMode::Off;
    std::vector<int> numbers;
    std::array<float, 3> weights{};
    std::vector<bool> switches;
    std::vector<std::vector<int>> grid;
    std::vector<FuzzPart> parts;
    FuzzPart part;
    Ref<GameObject> target;
    Ref<FuzzProbe> peer;
    Ref<Component> any;
    Ref<FuzzReceiver> receiver;
    Ref<GameObject> prefab;
    Ref<FuzzObject> asset;
    std::vector<MethodBinding> onClick;
    MethodBinding onHold;
    void visitFields(FieldVisitor& v) override {
        Component::visitFields(v);
        v.field("flag", flag);
        v.field("count", count);
        v.field("speed", speed);
        v.field("precise", precise);
        v.field("label", label);
        v.field("size", size);
        v.field("offset", offset);
        v.field("turn", turn);
        v.field("tint", tint);
        v.field("mode", mode);
        v.field("numbers", numbers);
        v.field("weights", weights);
        v.field("switches", switches);
        v.field("grid", grid);
        v.field("parts", parts);
        v.field("part", part);
        v.field("target", target);
        v.field("peer", peer);
        v.field("any", any);
        v.field("receiver", receiver);
        v.field("prefab", prefab);
        v.field("asset", asset);
        v.field("onClick", onClick);
        v.field("onHold", onHold);
    }
};

const char kTemplates[] = R"({"templates": [
  {"name": "Unit", "components": [{"type": "FuzzProbe", "fields": {"target": "/Unit/Arm", "peer": "/Unit"}}],
   "children": [{"name": "Arm", "components": [{"type": "FuzzReceiver"}]}]}]})";

// Reads every field of every component back as text, as the automation driver would.
void readBack(GameObject& g) {
    for (auto& c : g.components()) {
        FieldRoot root = FieldRoot::of(*c);
        for (const std::string& name : FieldAccess::fieldNames(root)) {
            Value v;
            std::string error;
            if (FieldAccess::read(root, name, v, error)) (void)v.text();
        }
    }
    for (GameObject* child : g.children()) readBack(*child);
}

}  // namespace

TF_COMPONENT(FuzzProbe);
TF_COMPONENT(FuzzReceiver, [](auto& c) {
    c.method("hit", &FuzzReceiver::hit);
    c.method("setLevel", &FuzzReceiver::setLevel);
    c.method("setVolume", &FuzzReceiver::setVolume);
});
TF_ASSET_KIND("fuzzasset", [](AssetRequest&) -> std::unique_ptr<Object> { return std::make_unique<FuzzObject>(); });

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        Log::clearSinks();  // error lines of running scenes are expected here
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    World world;
    ContentLoader loader("/nonexistent-content");
    std::string error;
    if (!loader.loadTemplateTexts(world, {{"templates.json", kTemplates}}, error)) std::abort();

    // The same bytes as a template file (a fresh name table each time, so no "already loaded").
    {
        World other;
        ContentLoader templates("/nonexistent-content");
        if (templates.loadTemplateTexts(other, {{"fuzz.json", std::string(text)}}, error)) {
            for (const std::string& name : templates.templateNames())
                if (GameObject* t = templates.findTemplate(name)) other.instantiate(*t);
            other.tick(1.0 / 60);
        } else if (error.empty()) {
            std::abort();  // a failure always says why
        }
    }

    world.buildList().add("Fuzz", [&](Scene& scene, std::string& e) {
        return loader.loadSceneText(scene, text, "fuzz.json", e);
    });
    error.clear();
    if (world.loadNow(0)) {
        world.tick(1.0 / 60);
        const std::vector<GameObject*> roots = world.activeScene()->roots();  // copies join the roots
        for (GameObject* root : roots) {
            readBack(*root);
            world.instantiate(*root);
        }
        world.tick(1.0 / 60);
    } else if (world.lastLoadError().empty()) {
        std::abort();
    }
    return 0;
}
