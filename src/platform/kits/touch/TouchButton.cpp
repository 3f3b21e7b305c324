#include "platform/kits/touch/TouchButton.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/input/VirtualButtons.h"

namespace kits {

void TouchButton::onPointerDown(const engine::PointerEvent&) {
    held_ = true;
    engine::VirtualButtons::setDown(button);
}

void TouchButton::onPointerUp(const engine::PointerEvent&) {
    if (!held_) return;
    held_ = false;
    engine::VirtualButtons::setUp(button);
}

// A button hidden under a held finger lets go, or the name would stay held for good.
void TouchButton::onDisable() {
    if (!held_) return;
    held_ = false;
    engine::VirtualButtons::setUp(button);
}

void TouchButton::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("button", button);
}

}  // namespace kits

TF_COMPONENT(kits::TouchButton);
