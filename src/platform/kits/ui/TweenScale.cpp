/*
 * Writes each value Tween::update computes to the object's local scale, replacing the previous
 * one.
 */
#include "platform/kits/ui/TweenScale.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/core/Transform.h"

namespace kits {

void TweenScale::apply(engine::Vec3 scale) { transform().setLocalScale(scale); }

}  // namespace kits

TF_COMPONENT(kits::TweenScale);
