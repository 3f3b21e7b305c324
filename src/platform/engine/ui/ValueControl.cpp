/*
 * Carries a value from code, scene fields or the pointer through the derived control's rule to its
 * visuals and listeners. Pointer input becomes a fraction that setFraction turns into a value, so
 * it ends in the same set as calls from code.
 */
#include "platform/engine/ui/ValueControl.h"

#include <cmath>

namespace engine::ui {

void ValueControl::set(float v, bool notify) {
    if (std::isnan(v)) return;
    const float before = value();
    value_ = clampValue(v);
    updateVisuals();
    // The event comes last, when value and visuals already agree, and only if the clamped result
    // differs from the earlier reading.
    if (notify && value_ != before) onValueChanged.invoke(*this, "onValueChanged", value_);
}

void ValueControl::keepValueThroughRuleChange(float before) {
    value_ = before;
    set(value_, false);
    // The comparison is made here because set reads its own "before" under the new rule and would
    // see no change. If a slider's maximum drops from 10 to 5 at value 8, listeners get 5.
    if (value() != before) onValueChanged.invoke(*this, "onValueChanged", value());
}

void ValueControl::visitValue(FieldVisitor& v) {
    float shown = value();
    v.field("value", shown);
    // A visitor that only reads leaves the raw value_ untouched.
    if (shown != value()) value_ = shown;
}

void ValueControl::setFromPointer(Vec2 screen) {
    RectTransform* area = track();
    if (!area) return;
    const Rect r = area->screenRect();
    const bool h = horizontal();
    // On a slider track starting at x 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75 once
    // reversed.
    float t = fractionAlong(h ? screen.x - r.x : screen.y - r.y, h ? r.width : r.height);
    if (std::isnan(t)) return;
    if (reversed()) t = 1 - t;
    setFraction(t);
}

void ValueControl::onEnable() {
    // Replaces a raw value from a field with its clamped reading, without an event.
    value_ = value();
    updateVisuals();
}

void ValueControl::onPointerDown(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

void ValueControl::onDrag(const DragEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

}  // namespace engine::ui
