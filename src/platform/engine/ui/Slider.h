#pragma once
// A slider: a value kept within [minValue, maxValue] (rounded to whole numbers when asked). Every way of
// setting it clamps — code, a drag, a scene file, the driver — so a bar filled past its end reads exactly
// maxValue. A change of value runs onValueChanged with the new value. The optional fill and handle
// rectangles follow the value through their anchors. What it shares with the scroll bar: ValueControl.

#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ValueControl.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public DirectedValueControl<SliderDirection> {
public:
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setMinValue(float v);
    void setMaxValue(float v);

    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void visitFields(FieldVisitor& v) override;

protected:
    float clampValue(float v) const override;
    void updateVisuals() override;
    RectTransform* track() const override;
    float fractionAlong(float along, float length) const override;
    void setFraction(float t) override { setNormalizedValue(t); }

private:
    float minValue_ = 0;
    float maxValue_ = 1;
};

}  // namespace engine::ui

TF_ENUM_NAMES(engine::ui::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
