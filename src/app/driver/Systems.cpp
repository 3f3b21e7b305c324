/*
 * Passes each driver action or question straight on to one call of the engine's input, physics,
 * audio or cursor code, and keeps no state of its own. The calls that take a `down` flag pick
 * between two engine calls, one for each direction.
 */
#include "app/driver/Systems.h"

#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/Cursor.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/world/StandardSystems.h"

namespace driver::systems {

// Session declares systems_ after world_, and members are destroyed in reverse order, so the
// systems go before the world they were installed in.
std::unique_ptr<engine::StandardSystems> install(engine::World& world) { return engine::installStandardSystems(world); }

void press(engine::GameObject& target) { engine::InputSystem::pressOn(target); }
void release(engine::GameObject& target) { engine::InputSystem::releaseOn(target); }
void tap(engine::GameObject& target) { engine::InputSystem::tap(target); }

void button(const std::string& name, bool down) {
    if (down)
        engine::VirtualButtons::setDown(name);
    else
        engine::VirtualButtons::setUp(name);
}

// Sends one half of a key press; a full press takes two calls, down and then up.
void key(int code, bool down) {
    if (down)
        engine::Input::pushKeyDown(code);
    else
        engine::Input::pushKeyUp(code);
}

void mouse(int button, bool down) {
    if (down)
        engine::Input::pushMouseButtonDown(button);
    else
        engine::Input::pushMouseButtonUp(button);
}

engine::Collider* colliderOf(engine::GameObject& go) { return go.getComponent<engine::Collider>(); }

std::size_t soundCount() { return engine::Audio::oneShotCount(); }
std::string lastSound() { return engine::Audio::lastOneShot(); }

std::string cursor() { return engine::Cursor::describe(); }

}  // namespace driver::systems
