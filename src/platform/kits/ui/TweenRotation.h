#pragma once
// The UI toolkit's rotation tween: while enabled, turns its object's local rotation from `from` to `to`
// (euler degrees) over `duration` seconds of game time, once, over and over, or back and forth. Scenes place it
// disabled and code switches it on through the component's enabled flag.

#include "platform/engine/core/Component.h"
#include "platform/kits/ui/TweenStyle.h"

namespace kits {

class TweenRotation : public engine::Component {
public:
    engine::Vec3 from;
    engine::Vec3 to{0, 0, -360};
    float duration = 1;
    TweenStyle style = TweenStyle::Loop;

    // How far along the tween is, 0 to 1 (back and forth: the way back counts down).
    float factor() const { return clock_.factor(style); }

    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    TweenClock clock_;
};

}  // namespace kits
