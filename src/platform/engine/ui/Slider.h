#pragma once
// A slider: a value kept within [minValue, maxValue] (rounded to whole numbers when asked). Every way of
// setting it clamps — code, a drag, a scene file, the driver — so a bar filled past its end reads exactly
// maxValue. A change of value runs onValueChanged with the new value. The optional fill and handle
// rectangles follow the value through their anchors.

#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIFloatEvent onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setMinValue(float v);
    void setMaxValue(float v);

    float value() const;
    // Clamps (and rounds); runs onValueChanged when the value changes. Not-a-number is ignored.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onEnable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const DragEvent& e) override;

    void visitFields(FieldVisitor& v) override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void setFromPointer(Vec2 screen);

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;  // as last written; value() clamps it to the current range
};

}  // namespace engine::ui

TF_ENUM_NAMES(engine::ui::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
