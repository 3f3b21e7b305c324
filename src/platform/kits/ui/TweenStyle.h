#pragma once
// What the UI tweens share: how a tween repeats, and its clock.

#include <cmath>

#include "platform/engine/core/Fields.h"

namespace kits {

enum class TweenStyle { Once, Loop, PingPong };

// Seconds run since the tween was switched on, turned into a factor 0 to 1 by the style.
class TweenClock {
public:
    void advance(float dt, float duration) {
        duration_ = duration > 0 ? duration : 0;
        elapsed_ += dt;
    }
    float factor(TweenStyle style) const {
        if (duration_ <= 0) return 1;
        const float t = elapsed_ / duration_;
        switch (style) {
            case TweenStyle::Once: return t < 1 ? t : 1;
            case TweenStyle::Loop: return t - std::floor(t);
            case TweenStyle::PingPong: {
                const float u = std::fmod(t, 2.0f);
                return u <= 1 ? u : 2 - u;
            }
        }
        return 1;
    }

private:
    float elapsed_ = 0;
    float duration_ = 0;
};

}  // namespace kits

TF_ENUM_NAMES(kits::TweenStyle, "Once", "Loop", "PingPong");
