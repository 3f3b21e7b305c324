#pragma once
// How the player's look input is shaped before it reaches the "aim" axis: the mouse's sensitivity and the
// inverted vertical look, both stored settings that the controls page writes and every frame reads, and the
// gamepad stick's dead zone and response curve (small deflections aim finely, a full one turns fast).

#include <string>

#include "platform/engine/math/Vector.h"

namespace engine {

class LookTuning {
public:
    static constexpr const char* kSensitivityKey = "Aim.Sensitivity";  // int percent of the default, absent 100
    static constexpr const char* kInvertYKey = "Aim.InvertY";          // int 1/0, absent 0
    static constexpr int kMinSensitivity = 10;
    static constexpr int kMaxSensitivity = 1000;
    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kStickExponent = 2.0f;

    // Look units per mouse count (1 at the default sensitivity).
    static float mouseScale();
    static bool invertY();
    // A stick's deflection after the radial dead zone and the response curve; its length stays within 0..1.
    static Vec2 stickLook(Vec2 stick);
};

}  // namespace engine
