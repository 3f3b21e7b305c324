#pragma once
// The driver's hands on the engine's input, UI, physics and audio systems, gathered in one place so the
// commands and queries do not depend on how those systems are laid out.

#include <cstddef>
#include <memory>
#include <string>

namespace engine {
class Collider;
class GameObject;
class StandardSystems;
class World;
}  // namespace engine

namespace driver::systems {

// The frame systems a headless world runs with (physics, input and UI, audio); they leave the world when the
// returned object is destroyed, which must happen before the world goes.
std::unique_ptr<engine::StandardSystems> install(engine::World& world);

// Pointer on a UI element; delivered in the next frame's input step.
void tap(engine::GameObject& target);
void press(engine::GameObject& target);
void release(engine::GameObject& target);

// Named buttons of the touch controls, keys by code, mouse buttons.
void button(const std::string& name, bool down);
void key(int code, bool down);
void mouse(int button, bool down);

// The collider an object delivers trigger and collision events with; null when it has none.
engine::Collider* colliderOf(engine::GameObject& go);

// One-shot sounds played since the systems were installed: how many, and the last one's clip name.
std::size_t soundCount();
// One-shots of that clip among the last n played (n at most the record's length).
long long soundCountOf(const std::string& clip, std::size_t lastN);
// Voices sounding now (of one clip, or all for ""), held by the pause, and given up to louder ones.
long long soundsPlaying(const std::string& clip);
long long soundsPaused();
long long soundsStolen();
// The newest voice of that clip: its louder ear's gain, and its pan (-1 all left .. 1 all right); false when
// none plays.
bool soundEars(const std::string& clip, float& gain, float& pan);
std::string lastSound();

// "locked hidden" or "free shown".
std::string cursor();

}  // namespace driver::systems
