/*
 * Puts the engine's process-wide state back to defaults, builds the five subsystems and registers
 * each one as a frame hook of the given world. The world receives plain pointers while this object
 * keeps ownership, so the hooks must be withdrawn before the systems are destroyed.
 */
#include "platform/engine/systems/StandardSystems.h"

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/input/Cursor.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/GUI.h"
#include "platform/engine/web/WebRequestsHook.h"
#include "platform/engine/world/World.h"

namespace engine {

StandardSystems::StandardSystems(World& world, AudioOutput* audioOutput) : world_(world) {
    // These settings are shared by the whole process, so installing systems for a second world
    // resets them for the first as well.
    Cursor::reset();
    Screen::reset();
    Physics::reset();
    RenderSettings::reset();
    physics_ = std::make_unique<PhysicsSystem>(world);
    input_ = std::make_unique<InputSystem>();
    gui_ = std::make_unique<ui::GuiPassHook>();
    audio_ = std::make_unique<AudioSystem>(audioOutput);
    web_ = std::make_unique<WebRequestsHook>();
    // Hook order within a step matters only where two systems share one; these use different steps.
    world_.addHook(physics_.get());
    world_.addHook(input_.get());
    world_.addHook(gui_.get());
    world_.addHook(audio_.get());
    world_.addHook(web_.get());
}

StandardSystems::~StandardSystems() {
    // The destructor body runs before the members are released, so each hook still exists while it
    // is being removed.
    world_.removeHook(web_.get());
    world_.removeHook(audio_.get());
    world_.removeHook(gui_.get());
    world_.removeHook(input_.get());
    world_.removeHook(physics_.get());
}

std::unique_ptr<StandardSystems> installStandardSystems(World& world, AudioOutput* audioOutput) {
    return std::make_unique<StandardSystems>(world, audioOutput);
}

}  // namespace engine
