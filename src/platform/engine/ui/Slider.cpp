/*
 * Maps a value between its own range and a 0 to 1 fraction, which places the fill and handle and
 * receives the pointer's position. Reads and writes go through clampValue, so a change of the
 * range can change the value too; the range setters therefore take the old reading first and hand
 * it to keepValueThroughRuleChange. The range may run backwards, with minValue_ above maxValue_.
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
    // The ends are ordered first because std::clamp requires lo <= hi.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
        // Rounding can leave the range again: in 0 to 2.5, 2.5 rounds to 3 and drops to 2. The
        // check against lo must come second: in 0.6 to 0.8, 0.7 rounds to 1, floors to 0, and is
        // then lifted to hi, 0.8, as the range holds no whole number.
        if (v > hi) v = std::floor(hi);
        if (v < lo) v = std::min(std::ceil(lo), hi);
    }
    return v;
}

void Slider::setMinValue(float v) {
    if (std::isnan(v) || v == minValue_) return;
    // Read under the old range; after the assignment value() would already be clamped to the new
    // one and the change could not be noticed.
    const float before = value();
    minValue_ = v;
    keepValueThroughRuleChange(before);
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v) || v == maxValue_) return;
    const float before = value();
    maxValue_ = v;
    keepValueThroughRuleChange(before);
}

float Slider::normalizedValue() const {
    float range = maxValue_ - minValue_;
    // A range of almost no width has no meaningful fraction and would divide by about zero.
    if (std::fabs(range) < 1e-12f) return 0;
    // The signed range makes a backwards slider work: from 10 to 0, the value 7.5 gives -2.5 / -10
    // = 0.25.
    return std::clamp((value() - minValue_) / range, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    if (std::isnan(t)) return;
    setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    const bool reverse = reversed();
    const int axis = horizontal() ? 0 : 1;
    auto set = [axis](Vec2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
    // The fill stretches from the starting edge to the value, so when reversed it covers 1 - t to
    // 1. Anchors on the other axis keep their values.
    if (RectTransform* fill = fillRect.get()) {
        if (reverse) {
            set(fill->anchorMin, 1 - t);
            set(fill->anchorMax, 1);
        } else {
            set(fill->anchorMin, 0);
            set(fill->anchorMax, t);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        set(handle->anchorMin, reverse ? 1 - t : t);
        set(handle->anchorMax, reverse ? 1 - t : t);
    }
}

RectTransform* Slider::track() const {
    // The pointer is measured in the rectangle the anchors refer to: the handle's parent, else the
    // fill's parent, else the slider's own rectangle.
    RectTransform* area = handleRect ? handleRect->parentRect() : nullptr;
    if (!area) area = fillRect ? fillRect->parentRect() : nullptr;
    return area ? area : rectTransform();
}

float Slider::fractionAlong(float along, float length) const { return length > 0 ? along / length : NAN; }

void Slider::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    v.field("direction", direction);
    v.field("minValue", minValue_);
    v.field("maxValue", maxValue_);
    v.field("wholeNumbers", wholeNumbers);
    // Visited after the range and wholeNumbers, so the value is read and compared under the rule
    // just visited.
    visitValue(v);
    v.field("fillRect", fillRect);
    v.field("handleRect", handleRect);
    v.field("onValueChanged", onValueChanged.bindings);
}

}  // namespace engine::ui
