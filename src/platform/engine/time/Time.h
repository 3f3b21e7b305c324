#pragma once
// The clocks of the running world. Game time follows the time scale; real time does not.

namespace engine {

class Time {
public:
    // The game-time step of this frame; inside a physics step, the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Game time since the world started.
    static float time();
    static double timeAsDouble();
    // The sum of the unscaled steps, which are capped like the game step.
    static float unscaledTime();
    // Real time since the world started, uncapped: real-time waits count it.
    static double realtimeSinceStartup();
    static long long frameCount();

    static float timeScale();
    static void setTimeScale(float scale);

    static constexpr float fixedDeltaTime() { return 0.02f; }
    static constexpr float maximumDeltaTime() { return 1.0f / 3.0f; }
    static constexpr int maximumPhysicsStepsPerFrame() { return 8; }
    static bool inFixedStep();
};

}  // namespace engine
