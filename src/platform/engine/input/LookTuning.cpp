/*
 * Supplies the factors that shape look input: the mouse settings are looked up in Prefs on each
 * call, the stick curve is pure arithmetic.
 */
#include "platform/engine/input/LookTuning.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/prefs/Prefs.h"

namespace engine {

float LookTuning::mouseScale() {
    static const std::string key = kSensitivityKey;  // read every frame: no allocation
    const int percent = Prefs::hasKey(key) ? Prefs::getInt(key) : 100;
    return static_cast<float>(std::clamp(percent, kMinSensitivity, kMaxSensitivity)) / 100.0f;
}

bool LookTuning::invertY() {
    static const std::string key = kInvertYKey;
    return Prefs::getInt(key, 0) != 0;
}

Vec2 LookTuning::stickLook(Vec2 stick) {
    const float len = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    // Returning here also keeps len above zero for the division below. Length 0.575 gives past
    // 0.5, squared 0.25.
    if (len <= kStickDeadZone) return {};
    const float past = std::min(1.0f, (len - kStickDeadZone) / (1.0f - kStickDeadZone));
    return stick * (std::pow(past, kStickExponent) / len);
}

}  // namespace engine
