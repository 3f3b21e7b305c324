#pragma once
// Stands beside the game's frame loop: sees each frame before and after the world runs it. A recorder keeps the
// frame; a replay feeds the frame's recorded events and step instead of the backend's.

namespace engine {
class World;
}

namespace app::replay {

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // After the backend's events, before the world's frame: may change the step; false ends the run.
    virtual bool beforeFrame(engine::World& world, double& step) = 0;
    virtual void afterFrame(engine::World& world) = 0;
};

}  // namespace app::replay
