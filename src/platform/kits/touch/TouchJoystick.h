#pragma once
// The on-screen stick of the touch controls: the finger that goes down on it holds it, and while it is held
// its offset from the stick's centre (a fraction of the stick's radius, at most 1) is the `move` axis, the same
// axis the keys and a gamepad's left stick give. Other fingers meanwhile press the control buttons: each finger
// is its own pointer. The knob follows the finger; letting go puts both back to the centre.

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/RectTransform.h"

namespace kits {

class TouchJoystick : public engine::Component, public engine::ui::DragHandler {
public:
    // The knob drawn at the finger (a child of the stick); may be absent.
    engine::Ref<engine::RectTransform> knob;

    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void onDrag(const engine::ui::DragEvent& e) override;
    void onEndDrag(const engine::ui::DragEvent& e) override;
    void onDisable() override;
    void visitFields(engine::FieldVisitor& v) override;

    // The pointer holding the stick, -1 for none.
    int heldBy() const { return pointer_; }

private:
    void follow(engine::Vec2 screen);
    void release();

    int pointer_ = -1;
};

}  // namespace kits
