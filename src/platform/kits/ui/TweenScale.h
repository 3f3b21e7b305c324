#pragma once
// The UI toolkit's scale tween: while enabled, moves its object's local scale between `from` and `to` over
// `duration` seconds of game time, once, over and over, or back and forth (a gentle pulse). Scenes place it
// disabled and code switches it on through the component's enabled flag.

#include "platform/engine/core/Component.h"
#include "platform/kits/ui/TweenStyle.h"

namespace kits {

class TweenScale : public engine::Component {
public:
    engine::Vec3 from{1, 1, 1};
    engine::Vec3 to{1.1f, 1.1f, 1};
    float duration = 0.6f;
    TweenStyle style = TweenStyle::PingPong;

    float factor() const { return clock_.factor(style); }

    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    TweenClock clock_;
};

}  // namespace kits
