/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. Pointer
 * input becomes a fraction of the range, then a value, and reaches set, which clamps, stores and
 * draws before it notifies. The stored number may lie outside the range after a field visit, so
 * the code reads it through value(), and onEnable writes the clamped result back.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Registration.h"

namespace engine::ui {

TF_COMPONENT(Slider, [](auto& c) {
    c.template base<Selectable>();
    c.method("setValue", &Slider::setValue);
    c.method("value", &Slider::value);
    c.method("setMinValue", &Slider::setMinValue);
    c.method("setMaxValue", &Slider::setMaxValue);
    c.method("normalizedValue", &Slider::normalizedValue);
    c.method("setNormalizedValue", &Slider::setNormalizedValue);
});

float Slider::clampValue(float v) const {
    // Ordered here because minValue_ may exceed maxValue_, and std::clamp needs lo <= hi.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
        // Rounding can leave the range: with hi 2.5, 2.5 rounds to 3 and is brought back to 2. If
        // the range holds no whole number, as 0.4 to 0.6, the next line settles on hi.
        if (v > hi) v = std::floor(hi);
        if (v < lo) v = std::min(std::ceil(lo), hi);
    }
    return v;
}

float Slider::value() const { return clampValue(value_); }

void Slider::set(float v, bool notify) {
    if (std::isnan(v)) return;
    float before = value();
    value_ = clampValue(v);
    updateVisuals();
    if (notify && value_ != before) onValueChanged.invoke(*this, "onValueChanged", value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::setMinValue(float v) {
    if (std::isnan(v) || v == minValue_) return;
    float before = value();
    minValue_ = v;
    // Drops any stored excess, so a wider range does not bring an old out-of-range number back.
    value_ = before;
    set(value_, false);
    // Compared with the value under the old range, which set can no longer see. Raising the
    // minimum from 0 to 0.5 at value 0.2 reports 0.5 once.
    if (value() != before) onValueChanged.invoke(*this, "onValueChanged", value());
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v) || v == maxValue_) return;
    float before = value();
    maxValue_ = v;
    value_ = before;
    set(value_, false);
    // As in setMinValue, a range change that leaves the value alone stays silent.
    if (value() != before) onValueChanged.invoke(*this, "onValueChanged", value());
}

float Slider::normalizedValue() const {
    float range = maxValue_ - minValue_;
    if (std::fabs(range) < 1e-12f) return 0;
    // Also works for a reversed range: minimum 10, maximum 0 and value 2.5 give -7.5 / -10 = 0.75.
    return std::clamp((value() - minValue_) / range, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    if (std::isnan(t)) return;
    setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    // This local set writes one anchor coordinate and hides the member of the same name.
    auto set = [axis](Vec2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
    if (RectTransform* fill = fillRect.get()) {
        if (reverse) {
            set(fill->anchorMin, 1 - t);
            set(fill->anchorMax, 1);
        } else {
            set(fill->anchorMin, 0);
            set(fill->anchorMax, t);
        }
    }
    // Both anchors get the same position, so the handle sits at a point while the fill spans from
    // its starting edge.
    if (RectTransform* handle = handleRect.get()) {
        set(handle->anchorMin, reverse ? 1 - t : t);
        set(handle->anchorMax, reverse ? 1 - t : t);
    }
}

void Slider::setFromPointer(Vec2 screen) {
    RectTransform* area = handleRect ? handleRect->parentRect() : nullptr;
    if (!area) area = fillRect ? fillRect->parentRect() : nullptr;
    if (!area) area = rectTransform();
    if (!area) return;
    Rect r = area->screenRect();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float length = horizontal ? r.width : r.height;
    if (length <= 0) return;
    float t = horizontal ? (screen.x - r.x) / length : (screen.y - r.y) / length;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::onEnable() {
    value_ = value();
    updateVisuals();
}

void Slider::onPointerDown(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const DragEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    v.field("direction", direction);
    v.field("minValue", minValue_);
    v.field("maxValue", maxValue_);
    v.field("wholeNumbers", wholeNumbers);
    // Seen clamped; a value written here is kept and read back clamped to the range in force.
    float shown = value();
    v.field("value", shown);
    // Skipped when the visitor only read, so the stored number survives a visit unchanged.
    if (shown != value()) value_ = shown;
    v.field("fillRect", fillRect);
    v.field("handleRect", handleRect);
    v.field("onValueChanged", onValueChanged.bindings);
}

}  // namespace engine::ui
