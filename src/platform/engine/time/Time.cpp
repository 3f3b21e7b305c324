#include "platform/engine/time/Time.h"

#include "platform/engine/world/World.h"

namespace engine {

static_assert(Time::fixedDeltaTime() == World::kFixedStep && Time::maximumPhysicsStepsPerFrame() == World::kMaxFixedSteps);

namespace {
World* world() { return World::current(); }
// With no world alive the clocks read as a new world's before its first frame, and the time scale stays 1.
const World::Clock& clock() {
    static const World::Clock idle;
    const World* w = world();
    return w ? w->clock() : idle;
}
}  // namespace

float Time::deltaTime() { return static_cast<float>(clock().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(clock().unscaledDeltaTime); }
float Time::time() { return static_cast<float>(clock().gameTime); }
double Time::timeAsDouble() { return clock().gameTime; }
float Time::unscaledTime() { return static_cast<float>(clock().unscaledTime); }
double Time::realtimeSinceStartup() { return clock().realTime; }
long long Time::frameCount() { return clock().frame; }
float Time::timeScale() { return static_cast<float>(clock().timeScale); }
void Time::setTimeScale(float scale) {
    if (World* w = world()) w->setTimeScale(scale);
}
bool Time::inFixedStep() { return clock().inFixedStep; }

}  // namespace engine
