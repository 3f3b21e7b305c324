#include "platform/kits/touch/TouchJoystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Registration.h"
#include "platform/engine/input/VirtualAxes.h"

namespace kits {

void TouchJoystick::onPointerDown(const engine::PointerEvent& e) {
    if (pointer_ >= 0) return;  // another finger has it
    pointer_ = e.pointerId;
    follow(e.position);
}

void TouchJoystick::onDrag(const engine::ui::DragEvent& e) {
    if (e.pointerId == pointer_) follow(e.position);
}

void TouchJoystick::onPointerUp(const engine::PointerEvent& e) {
    if (e.pointerId == pointer_) release();
}

void TouchJoystick::onEndDrag(const engine::ui::DragEvent& e) {
    if (e.pointerId == pointer_) release();
}

// A stick hidden under a held finger lets go, or the player would walk on by himself.
void TouchJoystick::onDisable() {
    if (pointer_ >= 0) release();
}

void TouchJoystick::follow(engine::Vec2 screen) {
    auto* area = getComponent<engine::RectTransform>();
    if (!area) return;
    const engine::Rect r = area->screenRect();
    const float radius = std::max(1.0f, std::min(r.width, r.height) / 2);
    engine::Vec2 offset{(screen.x - (r.x + r.width / 2)) / radius, (screen.y - (r.y + r.height / 2)) / radius};
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    if (length > 1) offset = offset * (1.0f / length);
    engine::VirtualAxes::set(engine::VirtualAxes::kMove, offset);
    if (knob) {
        // In the stick's own units: the knob sits at the same fraction of the stick's half size.
        const engine::Rect local = area->rect();
        knob->setAnchoredPosition({offset.x * local.width / 2, offset.y * local.height / 2});
    }
}

void TouchJoystick::release() {
    pointer_ = -1;
    engine::VirtualAxes::set(engine::VirtualAxes::kMove, {});
    if (knob) knob->setAnchoredPosition({0, 0});
}

void TouchJoystick::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("knob", knob);
}

}  // namespace kits

TF_COMPONENT(kits::TouchJoystick);
