/*
 * Keeps a scroll position and a handle size between 0 and 1 and mirrors them in the handle's
 * anchors. A press or drag becomes a position in setFromPointer, then passes through setValue to
 * set, which snaps, stores and draws it before announcing a change. Readers go through value(),
 * which clamps again because the public numberOfSteps can change after the position was stored.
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
// The negated test also sends not-a-number to 0, which a plain v <= 0 would miss.
float unit(float v) {
    if (!(v > 0)) return 0;
    return v < 1 ? v : 1;
}
}  // namespace

float Scrollbar::clampValue(float v) const {
    v = unit(v);
    // Steps are spread evenly with both ends included: 5 steps turn 0.6 into round(2.4) / 4 = 0.5.
    // A single step would divide by zero.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    return v;
}

float Scrollbar::value() const { return clampValue(value_); }

void Scrollbar::set(float v, bool notify) {
    if (std::isnan(v)) return;
    float before = value();
    value_ = clampValue(v);
    updateVisuals();
    if (notify && value_ != before) onValueChanged.invoke(*this, "onValueChanged", value_);
}

void Scrollbar::setValue(float v) { set(v, true); }
void Scrollbar::setValueWithoutNotify(float v) { set(v, false); }

void Scrollbar::setSize(float s) {
    if (std::isnan(s)) return;
    size_ = unit(s);
    updateVisuals();
}

void Scrollbar::updateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    float v = value();
    bool reverse = direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
    if (reverse) v = 1 - v;
    // The handle travels over the part its size leaves free: v 0.5 and size 0.2 give anchors 0.4
    // to 0.6.
    float lo = v * (1 - size_), hi = lo + size_;
    if (direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft) {
        handle->anchorMin.x = lo;
        handle->anchorMax.x = hi;
    } else {
        handle->anchorMin.y = lo;
        handle->anchorMax.y = hi;
    }
}

void Scrollbar::setFromPointer(Vec2 screen) {
    RectTransform* area = handleRect ? handleRect->parentRect() : nullptr;
    if (!area) area = rectTransform();
    if (!area) return;
    Rect r = area->screenRect();
    bool horizontal = direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft;
    float length = horizontal ? r.width : r.height;
    float free = length * (1 - size_);
    // A handle that fills the bar has no travel, and the division below needs some.
    if (free <= 0) return;
    float along = horizontal ? screen.x - r.x : screen.y - r.y;
    // Centres the handle on the pointer: length 200, size 0.2 and a pointer 100 along give (100 -
    // 20) / 160 = 0.5.
    float t = (along - length * size_ * 0.5f) / free;
    if (direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom) t = 1 - t;
    setValue(t);
}

void Scrollbar::onEnable() {
    value_ = value();
    updateVisuals();
}

void Scrollbar::onPointerDown(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

void Scrollbar::onDrag(const DragEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

void Scrollbar::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    v.field("direction", direction);
    float shown = value();
    v.field("value", shown);
    // Stored only when the visitor changed it, and unsnapped, since numberOfSteps is visited
    // later.
    if (shown != value()) value_ = shown;
    v.field("size", size_);
    size_ = unit(size_);
    v.field("numberOfSteps", numberOfSteps);
    v.field("handleRect", handleRect);
    v.field("onValueChanged", onValueChanged.bindings);
}

}  // namespace engine::ui
