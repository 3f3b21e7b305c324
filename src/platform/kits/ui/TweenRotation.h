#pragma once
// The UI toolkit's rotation tween: while enabled, turns its object's local rotation from `from` to `to`
// (euler degrees) over `duration` seconds of game time, once, over and over, or back and forth (see Tween).

#include "platform/kits/ui/Tween.h"

namespace kits {

class TweenRotation : public Tween {
public:
    TweenRotation() : Tween({}, {0, 0, -360}, 1, TweenStyle::Loop) {}

protected:
    void apply(engine::Vec3 eulerDegrees) override;
};

}  // namespace kits
