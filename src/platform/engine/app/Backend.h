#pragma once
// The operating-system side of the game, one implementation per platform: the frame clock, window and input
// events, presenting the rendered frame, audio output and opening links. The headless backend does all of it
// deterministically for tests and automation.

#include <string>

namespace engine {

class World;
class LinkOpener;

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    // Opens the window, audio and so on; false with a reason when this backend cannot run here.
    virtual bool open(std::string& error) = 0;
    // Real seconds the next frame steps the world by (measured, or fixed for headless runs).
    virtual double nextFrameStep() = 0;
    // Feeds queued window and input events to the engine; false once the user closed the window.
    virtual bool pollEvents(World& world) = 0;
    // Draws and shows the frame the world has just run (nothing for headless).
    virtual void present(World& world) = 0;
    // Where opened links go (the system's opener on a desktop; a record for headless).
    virtual LinkOpener* linkOpener() = 0;
};

}  // namespace engine
