/*
 * Turns engine callbacks and script calls into state and log lines that can be checked from
 * outside. Per-frame input, triggers, collisions and clicks land in plain fields, which
 * visitFields exposes by name, while the callable methods change those fields, write to the log or
 * pass a request on to an engine or service class. The TF_COMPONENT and TF_STATICS blocks bind the
 * C++ members to text names. Delayed calls and the countdown routine go through those names too,
 * so the strings in the method bodies and in the registrations have to agree.
 */
#include "app/driver/testkit/DriverProbe.h"

#include "platform/engine/app/Application.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/input/Cursor.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"
#include "platform/services/ads/AdCallLog.h"
#include "platform/services/analytics/AnalyticsLog.h"
#include "platform/services/packages/PackageManager.h"

namespace driver::testkit {

// ---------------------------------------------------------------- DriverTarget

int DriverTarget::hit(int amount) {
    // The running total is returned, not the amount added: from 0, hit(2) gives 2 and a following
    // hit(3) gives 5.
    hits += amount;
    return hits;
}

void DriverTarget::onTriggerEnter(engine::Collider&) { ++triggers; }

void DriverTarget::onCollisionEnter(const engine::Collision& collision) {
    // Counted before the label is logged. The other side may have no game object, in which case
    // the line ends in "?" and no null pointer is followed.
    ++collisions;
    engine::Log::normal(label + " hit by " + (collision.gameObject ? collision.gameObject->name() : std::string("?")));
}

// ---------------------------------------------------------------- DriverProbe

void DriverProbe::visitFields(engine::FieldVisitor& v) {
    // The base class lists its own fields first; without this call they would be missing from the
    // visit. A new member stays out of reach by name until it gets a line here.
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
    v.field("target", target);
    v.field("partner", partner);
    v.field("prefab", prefab);
    v.field("asset", asset);
    v.field("numbers", numbers);
    v.field("weights", weights);
    v.field("targets", targets);
    v.field("stats", stats);
    v.field("history", history);
    v.field("onFire", onFire);
    v.field("frames", frames);
    v.field("pings", pings);
    v.field("triggers", triggers);
    v.field("collisions", collisions);
    v.field("taps", taps);
    v.field("touching", touching);
    v.field("escapeHeld", escapeHeld);
    v.field("escapeDowns", escapeDowns);
    v.field("leftHeld", leftHeld);
    v.field("leftDowns", leftDowns);
    v.field("fireHeld", fireHeld);
    v.field("fireDowns", fireDowns);
}

void DriverProbe::start() { engine::Log::normal("DriverProbe " + label + " started"); }

// The touching and held fields are overwritten each frame and show just the latest one. The downs
// fields add the bool answer as 0 or 1, so a press seen in one frame still shows in the count when
// the field is read many frames later.
void DriverProbe::update() {
    ++frames;
    touching = engine::Input::touching();
    escapeHeld = engine::Input::getKey(engine::KeyCode::Escape);
    escapeDowns += engine::Input::getKeyDown(engine::KeyCode::Escape);
    leftHeld = engine::Input::getMouseButton(0);
    leftDowns += engine::Input::getMouseButtonDown(0);
    fireHeld = engine::VirtualButtons::getButton("Fire");
    fireDowns += engine::VirtualButtons::getButtonDown("Fire");
}

void DriverProbe::onTriggerEnter(engine::Collider&) { ++triggers; }

void DriverProbe::onCollisionEnter(const engine::Collision& collision) {
    ++collisions;
    engine::Log::normal(label + " collided with " +
                        (collision.gameObject ? collision.gameObject->name() : std::string("?")));
}

void DriverProbe::onPointerClick(const engine::PointerEvent&) { ++taps; }

void DriverProbe::ping() {
    ++pings;
    engine::Log::normal("ping " + std::to_string(pings));
}

// Changes count itself and returns the new total: with count at 5, add(3) stores and returns 8.
// laterBy reaches this method through its registered name.
int DriverProbe::add(int n) {
    count += n;
    return count;
}

float DriverProbe::half(float x) { return x / 2; }

std::string DriverProbe::greet(std::string name) { return "Hello, " + name; }

bool DriverProbe::isReady() { return flag; }

void DriverProbe::place(engine::Vec3 position) { transform().setPosition(position); }

void DriverProbe::aim(engine::GameObject* at) { target = at; }

// Hits the target passed as the argument, not the partner field. A null argument gives -1, while a
// fresh target, whose hits start at 0, gives 1.
int DriverProbe::hitPartner(DriverTarget* t) { return t ? t->hit(1) : -1; }

// The method is named by text, so the compiler does not check it; it must match the name
// registered for ping below.
void DriverProbe::later(float seconds) { invoke("ping", seconds); }

// The amount travels with the delayed call as the argument of add: laterBy(2, 5) raises count by 5
// after two seconds.
void DriverProbe::laterBy(float seconds, int amount) { invoke("add", seconds, amount); }

// Writes into the nested stats struct, so the change is seen at the member level of the field
// stats.
void DriverProbe::setLevel(int level) {
    stats.level = level;
    engine::Log::normal("level " + std::to_string(level));
}

// Bindings run in list order, and an empty list does nothing. A bound method must not add or
// remove onFire entries, since that would invalidate the loop's iterators.
void DriverProbe::fire() {
    for (auto& b : onFire) b.invoke();
}

void DriverProbe::logLine(std::string text) { engine::Log::normal(text); }

void DriverProbe::logError(std::string text) { engine::Log::error(text); }

void DriverProbe::openLink(std::string url) { engine::Application::openURL(url); }

void DriverProbe::sendEvent(std::string name) { services::AnalyticsLog::record(std::move(name)); }

void DriverProbe::adCall(std::string call) { services::AdCallLog::record(std::move(call)); }

void DriverProbe::quitGame() { engine::Application::quit(); }

void DriverProbe::fail() { engine::Log::normal("missing " + target->name()); }

void DriverProbe::spawn() {
    // An unset prefab is reported as an error in the log and leaves targets unchanged.
    if (!prefab) {
        engine::Log::error("DriverProbe " + label + " has no prefab to spawn");
        return;
    }
    // The offset field doubles as the spawn position, so with its defaults the copy appears at (1,
    // 2, 3), unrotated.
    engine::GameObject* copy = engine::instantiate(*prefab, offset, engine::Quat::identity());
    // Keeping the copy in targets lets a script reach it by index: the first spawn into an empty
    // list is element 0.
    targets.push_back(copy);
}

// Takes the whole game object, not just this component.
void DriverProbe::destroySelf() { engine::destroy(gameObject()); }

// Lock state and visibility are set together and always opposite: true locks and hides, false
// frees and shows.
void DriverProbe::lockCursor(bool locked) {
    engine::Cursor::setLockState(locked ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
    engine::Cursor::setVisible(!locked);
}

void DriverProbe::beep(std::string clip) {
    auto* c = engine::Assets::find<engine::AudioClip>(clip);
    // Reached when no clip of that name is found, so a name without a loaded clip still gives
    // playOneShot a clip to play.
    if (!c) c = engine::Assets::create<engine::AudioClip>(clip);
    engine::Audio::playOneShot(*c, 1);
}

// A wait follows each of 3, 2 and 1, so "countdown done" and the Done mode come about three
// seconds after the first line. Running is not set here but in startCountdown; a countdown started
// directly goes from its current mode straight to Done.
engine::Routine DriverProbe::countdown() {
    for (int i = 3; i > 0; --i) {
        engine::Log::normal("countdown " + std::to_string(i));
        co_await engine::waitSeconds(1.0f);
    }
    engine::Log::normal("countdown done");
    mode = ProbeMode::Done;
}

void DriverProbe::startCountdown() {
    mode = ProbeMode::Running;
    startRoutine("countdown");
}

TF_COMPONENT(DriverTarget, [](auto& c) { c.method("hit", &DriverTarget::hit); });

// These strings are what callers use, and later, laterBy and startCountdown depend on "ping",
// "add" and "countdown". Changing one of those here without its caller still compiles and fails
// when the call is made. Callbacks such as update are virtual overrides and need no entry.
TF_COMPONENT(DriverProbe, [](auto& c) {
    c.method("ping", &DriverProbe::ping);
    c.method("add", &DriverProbe::add);
    c.method("half", &DriverProbe::half);
    c.method("greet", &DriverProbe::greet);
    c.method("isReady", &DriverProbe::isReady);
    c.method("place", &DriverProbe::place);
    c.method("aim", &DriverProbe::aim);
    c.method("hitPartner", &DriverProbe::hitPartner);
    c.method("later", &DriverProbe::later);
    c.method("laterBy", &DriverProbe::laterBy);
    c.method("setLevel", &DriverProbe::setLevel);
    c.method("fire", &DriverProbe::fire);
    c.method("logLine", &DriverProbe::logLine);
    c.method("logError", &DriverProbe::logError);
    c.method("openLink", &DriverProbe::openLink);
    c.method("sendEvent", &DriverProbe::sendEvent);
    c.method("adCall", &DriverProbe::adCall);
    c.method("quitGame", &DriverProbe::quitGame);
    c.method("fail", &DriverProbe::fail);
    c.method("spawn", &DriverProbe::spawn);
    c.method("destroySelf", &DriverProbe::destroySelf);
    c.method("beep", &DriverProbe::beep);
    c.method("lockCursor", &DriverProbe::lockCursor);
    c.method("countdown", &DriverProbe::countdown);
    c.method("startCountdown", &DriverProbe::startCountdown);
});

// ---------------------------------------------------------------- DriverStatics

int DriverStatics::counter = 0;
std::string DriverStatics::title = "statics";
bool DriverStatics::armed = false;

// The counter is static, so it belongs to no component and keeps its value when objects are
// destroyed.
int DriverStatics::bump(int by) {
    counter += by;
    return counter;
}

// Looks the probe up anew on each call, so no pointer to a destroyed one is kept. Null means there
// is no current world or no probe in it.
DriverProbe* DriverStatics::probe() {
    engine::World* world = engine::World::current();
    return world ? world->findObjectOfType<DriverProbe>() : nullptr;
}

std::string DriverStatics::platform() { return engine::Application::isAndroid() ? "android" : "desktop"; }

// Any reachability other than NotReachable counts as online, whatever the kind of connection.
bool DriverStatics::online() {
    return engine::Application::internetReachability() != engine::Reachability::NotReachable;
}

bool DriverStatics::installed(std::string id) { return services::PackageManager::isInstalled(id); }

int DriverStatics::roll(int below) { return engine::Random::range(0, below); }

// The visitor is handed the static variables themselves, so a write through it changes what bump
// and other code see. Properties are functions without arguments, registered under capitalised
// names that differ from the C++ ones: "Probe" calls probe().
TF_STATICS("DriverStatics", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) {
        v.field("counter", DriverStatics::counter);
        v.field("title", DriverStatics::title);
        v.field("armed", DriverStatics::armed);
    });
    s.method("bump", &DriverStatics::bump);
    s.property("Probe", &DriverStatics::probe);
    s.property("Platform", &DriverStatics::platform);
    s.property("Online", &DriverStatics::online);
    s.method("installed", &DriverStatics::installed);
    s.method("roll", &DriverStatics::roll);
});

}  // namespace driver::testkit
