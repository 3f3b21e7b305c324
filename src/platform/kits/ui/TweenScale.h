#pragma once
// The UI toolkit's scale tween: while enabled, moves its object's local scale between `from` and `to` over
// `duration` seconds of game time, once, over and over, or back and forth, a gentle pulse (see Tween).

#include "platform/kits/ui/Tween.h"

namespace kits {

class TweenScale : public Tween {
public:
    TweenScale() : Tween({1, 1, 1}, {1.1f, 1.1f, 1}, 0.6f, TweenStyle::PingPong) {}

protected:
    void apply(engine::Vec3 scale) override;
};

}  // namespace kits
