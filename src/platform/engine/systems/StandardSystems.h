#pragma once
// The engine's own frame subsystems in one place, so the game, the headless runner and the driver install the
// same set with one call:
//
//     engine::World world;
//     auto systems = engine::installStandardSystems(world);   // physics, input and UI, audio, web transfers
//
// The world knows its systems only as frame hooks registered into it; this room, above the world and the
// systems, is the one that knows them all. The returned object owns the systems and takes them out of the world
// when destroyed; destroy it before the world. Installing also puts the engine's process-wide input, cursor,
// screen, physics and render settings back to their defaults, and clears the one-shot sound record.

#include <memory>

namespace engine {

class AudioOutput;
class AudioSystem;
class InputSystem;
class PhysicsSystem;
class World;
class WebRequestsHook;
namespace ui {
class GuiPassHook;
}

class StandardSystems {
public:
    explicit StandardSystems(World& world, AudioOutput* audioOutput = nullptr);
    ~StandardSystems();
    StandardSystems(const StandardSystems&) = delete;
    StandardSystems& operator=(const StandardSystems&) = delete;

    PhysicsSystem& physics() { return *physics_; }
    InputSystem& input() { return *input_; }
    AudioSystem& audio() { return *audio_; }
    WebRequestsHook& web() { return *web_; }

private:
    World& world_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<ui::GuiPassHook> gui_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<WebRequestsHook> web_;
};

std::unique_ptr<StandardSystems> installStandardSystems(World& world, AudioOutput* audioOutput = nullptr);

}  // namespace engine
