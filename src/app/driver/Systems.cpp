#include "app/driver/Systems.h"

#include "app/driver/Script.h"

// Placeholder wiring until the input, UI, physics and audio systems exist: each operation says plainly that it
// cannot run yet instead of pretending to.
namespace driver::systems {

namespace {
[[noreturn]] void missing(const char* what) {
    throw ScriptError(std::string(what) + " is not available: this build has no input/UI system yet");
}
}  // namespace

void install(engine::World&) {}
void uninstall(engine::World&) {}

void tap(engine::GameObject&) { missing("tap"); }
void press(engine::GameObject&) { missing("press"); }
void release(engine::GameObject&) { missing("release"); }
void button(const std::string&, bool) { missing("button"); }
void key(int, bool) { missing("key"); }
void mouse(int, bool) { missing("mouse"); }
engine::Collider* colliderOf(engine::GameObject&) { return nullptr; }
std::vector<std::string> sounds() { return {}; }
std::string cursor() { missing("cursor"); }

}  // namespace driver::systems
