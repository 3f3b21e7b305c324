#pragma once
// The UI toolkit's local rotation (euler degrees) tween: while enabled, goes from `from` to `to` over `duration` seconds, then
// starts over (`loop`) or comes back (`pingPong`); disabled, it stands where it is.

#include "platform/engine/core/Component.h"
#include "platform/engine/math/Vector.h"

namespace kits {

class TweenRotation : public engine::Component {
public:
    engine::Vec3 from;
    engine::Vec3 to;
    float duration = 1;
    bool pingPong = false;
    bool ignoreTimeScale = true;  // menus tween while the game is frozen

    float elapsed() const { return elapsed_; }

    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    float elapsed_ = 0;
};

}  // namespace kits
