/*
 * Turns the object's movement between frames into a speed, eases that into a level from 0 to 1,
 * and blends the audio source's pitch and volume by it. It runs in lateUpdate, after the frame's
 * updates have moved the object.
 */
#include "platform/kits/flight/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"

namespace kits {

// Forgetting the last position keeps a move made while disabled from being read as one huge burst
// of speed.
void EngineSound::onEnable() {
    hasLast_ = false;
    speed_ = 0;
    level_ = 0;
}

void EngineSound::lateUpdate() {
    const float dt = engine::Time::deltaTime();
    const engine::Vec3 now = transform().position();
    // Paused or slowed to nothing: the sound keeps what it had.
    if (dt <= 0) return;
    if (hasLast_) speed_ = (now - last_).length() / dt;
    last_ = now;
    hasLast_ = true;
    const float target = fullSpeed > 0 ? std::clamp(speed_ / fullSpeed, 0.0f, 1.0f) : 0.0f;
    // At response 4 a 0.05 s frame closes a fifth of the gap; the cap at 1 stops a long frame
    // overshooting.
    level_ += (target - level_) * std::min(1.0f, response * engine::Time::unscaledDeltaTime());
    engine::AudioSource* s = source ? source.get() : getComponent<engine::AudioSource>();
    if (!s) return;
    s->pitch = idlePitch + (fullPitch - idlePitch) * level_;
    s->setVolume(idleVolume + (fullVolume - idleVolume) * level_);
}

void EngineSound::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("source", source);
    v.field("idlePitch", idlePitch);
    v.field("fullPitch", fullPitch);
    v.field("fullSpeed", fullSpeed);
    v.field("idleVolume", idleVolume);
    v.field("fullVolume", fullVolume);
    v.field("response", response);
}

}  // namespace kits

TF_COMPONENT(kits::EngineSound, [](auto& c) { c.method("speed", &kits::EngineSound::speed); });
