#pragma once
// Subsystems that take part in the frame (physics, input and UI, audio, rendering, network pumps) plug in here.

namespace engine {

class Scene;

class FrameHook {
public:
    virtual ~FrameHook() = default;
    // Step 4, once per fixed step, after the components' physics-step callbacks.
    virtual void physicsStep(float fixedStep) {}
    // Step 5: queued input events, UI clicks and taps.
    virtual void input() {}
    // Step 7, before delayed calls and routines (network transfers advance here).
    virtual void beforeTimers() {}
    // Step 9, before the components' GUI callbacks.
    virtual void gui() {}
    // Step 10.
    virtual void render() {}
    // Step 11, after due destructions.
    virtual void endOfFrame() {}
    // A scene has just become the active scene (its objects are awake).
    virtual void sceneActivated(Scene& scene) {}
};

}  // namespace engine
