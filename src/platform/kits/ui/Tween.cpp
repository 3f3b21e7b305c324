/*
 * Advances the clock by game time on each update, then hands the interpolated value to the
 * subclass's apply.
 */
#include "platform/kits/ui/Tween.h"

#include "platform/engine/time/Time.h"

namespace kits {

void Tween::update() {
    clock_.advance(engine::Time::deltaTime(), duration);
    apply(from + (to - from) * factor());
}

void Tween::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("from", from);
    v.field("to", to);
    v.field("duration", duration);
    v.field("style", style);
}

}  // namespace kits
