#pragma once
// A scroll bar: a value from 0 to 1 (the scroll position), the handle's size as a fraction of the bar, and an
// optional number of steps the value snaps to (0 or 1: continuous). Both are clamped to [0, 1] however set.

#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::ui {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable, public DragHandler {
public:
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    int numberOfSteps = 0;
    Ref<RectTransform> handleRect;
    UIFloatEvent onValueChanged;

    float value() const;
    // Clamps (and snaps to steps); runs onValueChanged when the value changes. Not-a-number is ignored.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float size() const { return size_; }
    void setSize(float s);

    void onEnable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const DragEvent& e) override;

    void visitFields(FieldVisitor& v) override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void setFromPointer(Vec2 screen);

    float value_ = 0;
    float size_ = 0.2f;
};

}  // namespace engine::ui

TF_ENUM_NAMES(engine::ui::ScrollbarDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
