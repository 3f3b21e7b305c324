/*
 * Forwards button and axis queries to the shared touch input, testing the rig's own state on each
 * call, so a button held while the rig goes off reads as released at once.
 */
#include "platform/kits/touch/TouchControlRig.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/input/VirtualAxes.h"
#include "platform/kits/touch/TouchInput.h"
#include "platform/kits/touch/TouchLook.h"

namespace kits {

bool TouchControlRig::getButton(std::string_view name) const {
    return isActiveAndEnabled() && TouchInput::getButton(name);
}

bool TouchControlRig::getButtonDown(std::string_view name) const {
    return isActiveAndEnabled() && TouchInput::getButtonDown(name);
}

// A release that happens while the rig is off is not reported here, so callers should not wait for
// it to end a hold.
bool TouchControlRig::getButtonUp(std::string_view name) const {
    return isActiveAndEnabled() && TouchInput::getButtonUp(name);
}

engine::Vec2 TouchControlRig::joystick() const {
    return isActiveAndEnabled() ? engine::VirtualAxes::get(engine::VirtualAxes::kMove) : engine::Vec2{};
}

engine::Vec2 TouchControlRig::aim() const {
    if (!isActiveAndEnabled()) return {};
    const engine::Vec2 axis = engine::VirtualAxes::get(engine::VirtualAxes::kAim);
    // The two sources add up without a limit: (0.5, 0) and (0.2, 0.1) give (0.7, 0.1).
    return look ? axis + look->aim() : axis;
}

void TouchControlRig::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("look", look);
}

}  // namespace kits

TF_COMPONENT(kits::TouchControlRig);
