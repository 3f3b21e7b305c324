#pragma once
// What the UI tweens share: while enabled, a value moves from `from` to `to` over `duration` seconds of game
// time, once, over and over, or back and forth, and each kind applies it to its object (TweenRotation its
// local rotation, TweenScale its local scale). Scenes place tweens disabled and code switches them on through
// the component's enabled flag.

#include "platform/engine/core/Component.h"
#include "platform/kits/ui/TweenStyle.h"

namespace kits {

class Tween : public engine::Component {
public:
    engine::Vec3 from;
    engine::Vec3 to;
    float duration = 1;
    TweenStyle style = TweenStyle::Loop;

    // How far along the tween is, 0 to 1 (back and forth: the way back counts down).
    float factor() const { return clock_.factor(style); }

    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

protected:
    Tween(engine::Vec3 from, engine::Vec3 to, float duration, TweenStyle style)
        : from(from), to(to), duration(duration), style(style) {}
    virtual void apply(engine::Vec3 value) = 0;

private:
    TweenClock clock_;
};

}  // namespace kits
