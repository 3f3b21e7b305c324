/*
 * Forwards the driver's input, sound and cursor requests to the engine's static interfaces, with
 * two small searches over the audio records. Nothing is stored between calls, so input reaches the
 * engine in the order the script gives it.
 */
#include "app/driver/Systems.h"

#include <algorithm>

#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/Cursor.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/systems/StandardSystems.h"

namespace driver::systems {

std::unique_ptr<engine::StandardSystems> install(engine::World& world) { return engine::installStandardSystems(world); }

void press(engine::GameObject& target) { engine::InputSystem::pressOn(target); }
void release(engine::GameObject& target) { engine::InputSystem::releaseOn(target); }
void tap(engine::GameObject& target) { engine::InputSystem::tap(target); }

void button(const std::string& name, bool down) {
    if (down)
        engine::VirtualButtons::setDown(name);
    else
        engine::VirtualButtons::setUp(name);
}

void key(int code, bool down) {
    if (down)
        engine::Input::pushKeyDown(code);
    else
        engine::Input::pushKeyUp(code);
}

void mouse(int button, bool down) {
    if (down)
        engine::Input::pushMouseButtonDown(button);
    else
        engine::Input::pushMouseButtonUp(button);
}

engine::Collider* colliderOf(engine::GameObject& go) { return go.getComponent<engine::Collider>(); }

std::size_t soundCount() { return engine::Audio::oneShotCount(); }
std::string lastSound() { return engine::Audio::lastOneShot(); }

long long soundCountOf(const std::string& clip, std::size_t lastN) {
    const auto& r = engine::Audio::recent();
    // Clamping keeps the start index from wrapping below zero: with 5 records, lastN 8 gives n = 5
    // and starts at 0, while lastN 2 starts at 3.
    const std::size_t n = std::min(lastN, r.size());
    long long count = 0;
    for (std::size_t i = r.size() - n; i < r.size(); ++i) count += r[i].clip == clip;
    return count;
}

long long soundsPlaying(const std::string& clip) { return engine::Audio::playingCount(clip); }
long long soundsPaused() { return engine::Audio::pausedCount(); }
long long soundsStolen() { return static_cast<long long>(engine::Audio::stolenCount()); }

bool soundEars(const std::string& clip, float& gain, float& pan) {
    const auto& vs = engine::Audio::voices();
    // Searching from the back makes the latest voice of the clip answer; gain and pan are left
    // untouched when none matches.
    for (auto it = vs.rbegin(); it != vs.rend(); ++it) {
        if (it->clipName != clip) continue;
        gain = std::max(it->gainLeft, it->gainRight);
        const float sum = it->gainLeft + it->gainRight;
        // Gains of 0.25 left and 0.75 right give a pan of 0.5; a silent voice reports the centre,
        // as its sum of zero cannot be divided by.
        pan = sum > 0 ? (it->gainRight - it->gainLeft) / sum : 0.0f;
        return true;
    }
    return false;
}

std::string cursor() { return engine::Cursor::describe(); }

}  // namespace driver::systems
