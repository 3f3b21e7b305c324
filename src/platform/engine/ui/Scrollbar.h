#pragma once
// A scroll bar: a value from 0 to 1 (the scroll position), the handle's size as a fraction of the bar, and an
// optional number of steps the value snaps to (0 or 1: continuous). Both are clamped to [0, 1] however set.
// What it shares with the slider: ValueControl.

#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ValueControl.h"

namespace engine::ui {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public DirectedValueControl<ScrollbarDirection> {
public:
    int numberOfSteps = 0;
    Ref<RectTransform> handleRect;

    float size() const { return size_; }
    void setSize(float s);

    void visitFields(FieldVisitor& v) override;

protected:
    float clampValue(float v) const override;
    void updateVisuals() override;
    RectTransform* track() const override;
    float fractionAlong(float along, float length) const override;
    void setFraction(float t) override { setValue(t); }

private:
    float size_ = 0.2f;
};

}  // namespace engine::ui

TF_ENUM_NAMES(engine::ui::ScrollbarDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
