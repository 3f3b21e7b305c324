#pragma once
// The mission frame the render benchmarks time, on the desktop (BM_RenderFrame) and in the browser
// (./go web --bench): the level's zombies brought into the robot's view, spread over it 5 to 17 m ahead, as they
// stand once they have come for the robot; the robot's pool made deep enough that it outlives the warm-up.

namespace engine {
class World;
}

namespace app {

class RenderBenchScene {
public:
    static constexpr int kBusiestLevel = 10;
    static void gatherInView(engine::World& world);
};

}  // namespace app
