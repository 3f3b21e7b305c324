/*
 * Steps a TweenClock by scaled game time each frame and writes the blend of `from` and `to` as the
 * local scale.
 */
#include "platform/kits/ui/TweenScale.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/time/Time.h"

namespace kits {

void TweenScale::update() {
    // Advancing comes first because it also hands the clock the duration that factor() divides by.
    clock_.advance(engine::Time::deltaTime(), duration);
    const float t = factor();
    transform().setLocalScale(from + (to - from) * t);
}

void TweenScale::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("from", from);
    v.field("to", to);
    v.field("duration", duration);
    v.field("style", style);
}

}  // namespace kits

TF_COMPONENT(kits::TweenScale);
