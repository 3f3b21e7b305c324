/*
 * Converts between three things: a stored value, the anchors that place the handle, and a pointer
 * position on the bar. ValueControl drives it, calling clampValue on each read and write of the
 * value, updateVisuals after a write, and track with fractionAlong for a press or drag. The handle
 * size takes part in both directions, since the handle travels only over the part of the bar it
 * leaves free.
 */
#include "platform/engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Registration.h"

namespace engine::ui {

TF_COMPONENT(Scrollbar, [](auto& c) {
    c.template base<Selectable>();
    c.method("setValue", &Scrollbar::setValue);
    c.method("value", &Scrollbar::value);
    c.method("setSize", &Scrollbar::setSize);
});

namespace {
float unit(float v) {
    // The negated test also catches not-a-number, which becomes 0.
    if (!(v > 0)) return 0;
    return v < 1 ? v : 1;
}
}  // namespace

float Scrollbar::clampValue(float v) const {
    v = unit(v);
    // With n steps there are n - 1 gaps: for 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives 0.5.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    return v;
}

void Scrollbar::setSize(float s) {
    if (std::isnan(s)) return;
    size_ = unit(s);
    updateVisuals();
}

void Scrollbar::updateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    float v = value();
    if (reversed()) v = 1 - v;
    // For value 0.5 and size 0.2, lo is 0.4 and hi 0.6; at value 1 the handle ends exactly at 1.
    float lo = v * (1 - size_), hi = lo + size_;
    if (horizontal()) {
        handle->anchorMin.x = lo;
        handle->anchorMax.x = hi;
    } else {
        handle->anchorMin.y = lo;
        handle->anchorMax.y = hi;
    }
}

RectTransform* Scrollbar::track() const {
    RectTransform* area = handleRect ? handleRect->parentRect() : nullptr;
    return area ? area : rectTransform();
}

// The handle's centre follows the pointer over the part of the bar the handle does not cover.
float Scrollbar::fractionAlong(float along, float length) const {
    // On a bar of 200 with size 0.2, free is 160, so a pointer at 100 gives (100 - 20) / 160 =
    // 0.5. A handle filling the bar leaves nothing to divide by, and the not-a-number result makes
    // setFromPointer ignore the pointer.
    const float free = length * (1 - size_);
    return free > 0 ? (along - length * size_ * 0.5f) / free : NAN;
}

void Scrollbar::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    v.field("direction", direction);
    visitValue(v);
    v.field("size", size_);
    size_ = unit(size_);
    v.field("numberOfSteps", numberOfSteps);
    v.field("handleRect", handleRect);
    v.field("onValueChanged", onValueChanged.bindings);
}

}  // namespace engine::ui
