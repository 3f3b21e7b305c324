#pragma once
// Components, structs, statics and asset kinds made for the scene-data tests: a field of every kind the
// field visitor has, nested struct lists, references of every form and button bindings.

#include <array>
#include <string>
#include <vector>

#include "platform/engine/core/Asset.h"
#include "platform/engine/core/MethodBinding.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/tasks/Routine.h"

namespace contenttest {

enum class Mode { Idle, Walk, Run };

}  // namespace contenttest

TF_ENUM_NAMES(contenttest::Mode, "Idle", "Walk", "Run");

namespace contenttest {

struct Wave {
    int count = 0;
    float delay = 0;
    Mode mode = Mode::Idle;
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;
    void visitFields(engine::FieldVisitor& v) {
        v.field("count", count);
        v.field("delay", delay);
        v.field("mode", mode);
        v.field("spawnPoints", spawnPoints);
    }
};

struct Inner {
    std::string tag;
    std::vector<int> values;
    void visitFields(engine::FieldVisitor& v) {
        v.field("tag", tag);
        v.field("values", values);
    }
};

struct Outer {
    Inner inner;
    std::vector<Inner> more;
    void visitFields(engine::FieldVisitor& v) {
        v.field("inner", inner);
        v.field("more", more);
    }
};

// An asset for the tests: kind "probetext" reads its text from the content file, "probeshape" has no file.
class ProbeAsset : public engine::Object {
public:
    std::string kind;
    std::string text;
    std::string typeName() const override { return "ProbeAsset"; }
    static int loads;
};

// An asset with a field list, read from a JSON file (kind "probematerial").
class ProbeMaterial : public engine::Asset {
public:
    engine::Color color;
    std::string shader = "Standard";
    engine::Ref<ProbeAsset> texture;
    engine::Ref<ProbeMaterial> fallback;
    void visitFields(engine::FieldVisitor& v) override {
        v.field("color", color);
        v.field("shader", shader);
        v.field("texture", texture);
        v.field("fallback", fallback);
    }
};

class ContentReceiver;

class ContentProbe : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    engine::Vec2 size;
    engine::Vec3 offset;
    engine::Quat turn;
    engine::Color tint;
    Mode mode = Mode::Idle;
    std::vector<int> numbers;
    std::array<float, 3> weights{};
    std::vector<std::string> words;
    std::vector<bool> switches;
    std::vector<std::vector<int>> grid;
    std::vector<Wave> waves;
    Outer outer;
    engine::Ref<engine::GameObject> target;
    engine::Ref<ContentProbe> peer;
    engine::Ref<engine::Component> anyComponent;
    engine::Ref<ContentReceiver> receiver;
    engine::Ref<engine::GameObject> prefab;
    engine::Ref<ProbeAsset> text;
    engine::Ref<ProbeAsset> sameText;
    engine::Ref<ProbeAsset> shape;
    engine::Ref<ProbeMaterial> material;
    std::vector<engine::Ref<engine::GameObject>> targets;
    std::vector<engine::MethodBinding> onClick;
    engine::MethodBinding onHold;

    int awakes = 0;
    void awake() override { ++awakes; }
    void visitFields(engine::FieldVisitor& v) override;
};

class ContentReceiver : public engine::Component {
public:
    int level = 0;
    int hits = 0;
    std::string lastName;
    float volume = 0;
    int spins = 0;

    void hit() { ++hits; }
    void setLevel(int n) { level = n; }
    void rename(std::string s) { lastName = std::move(s); }
    void setVolume(float f) { volume = f; }
    int twice(int n) { return 2 * n; }
    engine::Routine spin();

    void visitFields(engine::FieldVisitor& v) override {
        Component::visitFields(v);
        v.field("level", level);
        v.field("hits", hits);
        v.field("lastName", lastName);
        v.field("volume", volume);
    }
};

// Has no default constructor, so scene files cannot create it.
class ContentNoDefault : public engine::Component {
public:
    explicit ContentNoDefault(int) {}
};

// Process-wide state registered as statics "ContentCounters".
struct ContentCounters {
    static int kills;
    static float ratio;
    static std::string title;
    static Mode mode;
    static std::vector<int> history;
    static engine::Ref<engine::Component> focus;
};

}  // namespace contenttest
