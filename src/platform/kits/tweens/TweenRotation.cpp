/*
 * Accumulates elapsed time each frame, reduces it to a factor within the current cycle and writes
 * the blended Euler angles to the local rotation.
 */
#include "platform/kits/tweens/TweenRotation.h"

#include <cmath>

#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"

namespace kits {

void TweenRotation::update() {
    elapsed_ += ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    // A duration of zero or less keeps this factor, so the object stands at `to`.
    float f = 1;
    if (duration > 0) {
        const float cycles = elapsed_ / duration;
        f = cycles - std::floor(cycles);
        // Odd cycles run backwards: with duration 2 and 2.5 seconds elapsed, cycles is 1.25 and f
        // turns from 0.25 into 0.75.
        if (pingPong && static_cast<long long>(std::floor(cycles)) % 2 == 1) f = 1 - f;
    }
    transform().setLocalEulerAngles(engine::lerp(from, to, f));
}

void TweenRotation::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("from", from);
    v.field("to", to);
    v.field("duration", duration);
    v.field("pingPong", pingPong);
    v.field("ignoreTimeScale", ignoreTimeScale);
}

}  // namespace kits

TF_COMPONENT(kits::TweenRotation);
