/*
 * Writes each value Tween::update computes to the object's local rotation, replacing the previous
 * one.
 */
#include "platform/kits/ui/TweenRotation.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/core/Transform.h"

namespace kits {

void TweenRotation::apply(engine::Vec3 eulerDegrees) { transform().setLocalEulerAngles(eulerDegrees); }

}  // namespace kits

TF_COMPONENT(kits::TweenRotation);
