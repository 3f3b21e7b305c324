#pragma once
// The driver's self-test kit: components that the driver's own scripts (tests/scripts/driver_*.tws) load from
// fixture scenes to exercise every command and query. They ship inside twinform so those scripts run against
// the real executable; nothing in the game uses them.

#include <array>
#include <string>
#include <vector>

#include "platform/engine/core/Asset.h"
#include "platform/engine/core/MethodBinding.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/tasks/Routine.h"

namespace driver::testkit {

enum class ProbeMode { Idle, Running, Done };

struct ProbeStats {
    int level = 1;
    float score = 0;
    std::string title;
    engine::Vec3 offset;
    void visitFields(engine::FieldVisitor& v) {
        v.field("level", level);
        v.field("score", score);
        v.field("title", title);
        v.field("offset", offset);
    }
};

// Something a probe refers to, hits and is hit by.
class DriverTarget : public engine::Component {
public:
    int hits = 0;
    int triggers = 0;
    int collisions = 0;
    std::string label = "target";

    void visitFields(engine::FieldVisitor& v) override {
        Component::visitFields(v);
        v.field("hits", hits);
        v.field("triggers", triggers);
        v.field("collisions", collisions);
        v.field("label", label);
    }
    int hit(int amount);
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;
};

// A field of every kind, a delayed call, a routine, button bindings, and methods with every parameter kind.
class DriverProbe : public engine::Component {
public:
    // Fields.
    bool flag = false;
    int count = 0;
    float speed = 1.5f;
    double precise = 0.25;
    std::string label = "probe";
    engine::Vec2 size{2, 3};
    engine::Vec3 offset{1, 2, 3};
    engine::Quat turn;
    engine::Color tint{1, 0.5f, 0.25f, 1};
    ProbeMode mode = ProbeMode::Idle;
    engine::Ref<engine::GameObject> target;
    engine::Ref<DriverTarget> partner;
    engine::Ref<engine::GameObject> prefab;  // a template to copy
    engine::Ref<engine::Asset> asset;
    std::vector<int> numbers;
    std::array<float, 3> weights{0.5f, 1, 2};
    std::vector<engine::Ref<engine::GameObject>> targets;
    ProbeStats stats;
    std::vector<ProbeStats> history;
    std::vector<engine::MethodBinding> onFire;
    // Bookkeeping the tests read.
    int frames = 0;
    int pings = 0;
    int triggers = 0;
    int collisions = 0;
    int taps = 0;
    // Input as seen in the probe's last per-frame call.
    bool touching = false;
    bool escapeHeld = false;
    int escapeDowns = 0;
    bool leftHeld = false;
    int leftDowns = 0;
    bool fireHeld = false;
    int fireDowns = 0;

    void visitFields(engine::FieldVisitor& v) override;

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onPointerClick(const engine::PointerEvent& e) override;

    // Methods for `call`, delayed calls and bindings.
    void ping();
    int add(int n);
    float half(float x);
    std::string greet(std::string name);
    bool isReady();
    void place(engine::Vec3 position);
    void aim(engine::GameObject* at);
    int hitPartner(DriverTarget* t);
    void later(float seconds);  // a delayed ping
    void laterBy(float seconds, int amount);
    void setLevel(int level);
    void fire();                // runs the onFire bindings
    void logLine(std::string text);
    void logError(std::string text);
    void openLink(std::string url);
    void sendEvent(std::string name);
    void adCall(std::string call);
    void quitGame();
    void fail();                // dereferences an empty handle
    void spawn();               // copies the prefab
    void destroySelf();
    void beep(std::string clip);
    void lockCursor(bool locked);  // locked and hidden, or free and shown  // a one-shot sound of a clip by that name (made on first use)
    engine::Routine countdown();  // "countdown 3", "countdown 2", "countdown 1" a game second apart, then "countdown done"
    void startCountdown();        // starts it by name
};

// A static class for `static Class.member`.
struct DriverStatics {
    static int counter;
    static std::string title;
    static bool armed;
    static int bump(int by);
    static DriverProbe* probe();
    // The platform facts the driver sets, read back as game code sees them.
    static std::string platform();
    static bool online();
    static bool installed(std::string id);
    static int roll(int below);
};

}  // namespace driver::testkit

TF_ENUM_NAMES(driver::testkit::ProbeMode, "Idle", "Running", "Done");
