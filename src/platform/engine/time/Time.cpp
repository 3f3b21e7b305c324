/*
 * Reads the current world's clock on each call and caches nothing, so results follow whichever
 * world is current.
 */
#include "platform/engine/time/Time.h"

#include "platform/engine/world/World.h"

namespace engine {

float Time::deltaTime() { return static_cast<float>(World::current().clock().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(World::current().clock().unscaledDeltaTime); }
// A float keeps 24 significant bits: past 16384 seconds neighbouring values lie about 0.002 s
// apart. Long-running timers are better served by timeAsDouble.
float Time::time() { return static_cast<float>(World::current().clock().gameTime); }
double Time::timeAsDouble() { return World::current().clock().gameTime; }
float Time::unscaledTime() { return static_cast<float>(World::current().clock().unscaledTime); }
double Time::realtimeSinceStartup() { return World::current().clock().realTime; }
long long Time::frameCount() { return World::current().clock().frame; }
float Time::timeScale() { return static_cast<float>(World::current().clock().timeScale); }
// The one write here goes through the world instead of changing its clock directly.
void Time::setTimeScale(float scale) { World::current().setTimeScale(scale); }
bool Time::inFixedStep() { return World::current().clock().inFixedStep; }

}  // namespace engine
