/*
 * Moves a content rectangle inside a viewport and keeps two optional scroll bars in step with it.
 * Positions are not stored: normalizedPosition() measures them from the two screen rectangles, and
 * setNormalizedPosition() shifts the content's anchored position to match. Drags go through
 * onDrag(), bar changes through syncBar() in lateUpdate(); both record the bar's value in synced_,
 * which is how the next sync tells a moved bar from moved content.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Registration.h"

namespace engine::ui {

TF_COMPONENT(ScrollRect, [](auto& c) {
    c.method("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition);
    c.method("setHorizontalNormalizedPosition", &ScrollRect::setHorizontalNormalizedPosition);
    c.method("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition);
    c.method("setVerticalNormalizedPosition", &ScrollRect::setVerticalNormalizedPosition);
});

namespace {
float lo(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float len(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// Screen pixels per unit of the space the content's anchored position lives in.
float parentScale(const RectTransform& rt, int axis) {
    // screenScale() includes the content's own scale, which doesn't affect its anchored position,
    // so it is divided out: canvas scale 2 and own scale 0.5 give 1 / 0.5 = 2. An own scale of
    // zero returns 0, and callers then leave the content where it is.
    Vec2 s = rt.screenScale();
    Vec3 own = rt.transform().localScale();
    float o = axis == 0 ? own.x : own.y;
    float k = (axis == 0 ? s.x : s.y);
    return std::fabs(o) > 1e-12f ? k / o : 0.0f;
}
}  // namespace

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return getComponent<RectTransform>();
}

float ScrollRect::normalizedPosition(int axis) const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return 0;
    Rect cr = c->screenRect(), vr = v->screenRect();
    float room = len(cr, axis) - len(vr, axis);
    // Content no larger than the viewport has nowhere to scroll. Otherwise, content from 0 to 500
    // and a viewport from 100 to 300 give 100 / 300, about 0.33.
    if (room <= 1e-4f) return 0;
    return std::clamp((lo(vr, axis) - lo(cr, axis)) / room, 0.0f, 1.0f);
}

void ScrollRect::setNormalizedPosition(int axis, float p) {
    RectTransform* c = content.get();
    RectTransform* v = view();
    // Not-a-number is refused here because std::clamp would let it through to the content's
    // position.
    if (!c || !v || std::isnan(p)) return;
    p = std::clamp(p, 0.0f, 1.0f);
    Rect cr = c->screenRect(), vr = v->screenRect();
    // Smaller content gets a room of 0, which aligns its left or bottom edge with the viewport's.
    float room = std::max(0.0f, len(cr, axis) - len(vr, axis));
    float wanted = lo(vr, axis) - p * room;
    float k = parentScale(*c, axis);
    if (k == 0) return;
    Vec2 pos = c->anchoredPosition();
    (axis == 0 ? pos.x : pos.y) += (wanted - lo(cr, axis)) / k;
    c->setAnchoredPosition(pos);
}

void ScrollRect::onBeginDrag(const DragEvent&) {}

void ScrollRect::onDrag(const DragEvent& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float k = parentScale(*c, axis);
        if (k == 0) continue;
        Vec2 pos = c->anchoredPosition();
        (axis == 0 ? pos.x : pos.y) += (axis == 0 ? e.delta.x : e.delta.y) / k;
        c->setAnchoredPosition(pos);
        // Clamped: the content never leaves the viewport's edges.
        setNormalizedPosition(axis, normalizedPosition(axis));
        if (Scrollbar* bar = (axis == 0 ? horizontalScrollbar : verticalScrollbar).get()) {
            bar->setValue(normalizedPosition(axis));
            // Recorded so that the next syncBar() doesn't take this for a change made to the bar.
            synced_[axis] = bar->value();
        }
    }
    onValueChanged.invoke(*this, "onValueChanged");
}

void ScrollRect::syncBar(int axis) {
    Scrollbar* bar = (axis == 0 ? horizontalScrollbar : verticalScrollbar).get();
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!bar || !c || !v) return;
    float cl = len(c->screenRect(), axis);
    bar->setSize(cl > 0 ? len(v->screenRect(), axis) / cl : 1);
    float barValue = bar->value();
    // The exact comparison works because synced_ holds a value the bar itself returned. If bar and
    // content both moved, the bar wins. synced_ starts at -1, so on the first sync a bar at any
    // other value positions the content.
    if (barValue != synced_[axis]) {
        setNormalizedPosition(axis, barValue);  // the bar was moved: the content follows
    } else {
        float p = normalizedPosition(axis);
        // The tolerance keeps rounding in the measured position from nudging the bar.
        if (std::fabs(p - barValue) > 1e-5f) bar->setValue(p);  // the content was moved: the bar follows
    }
    synced_[axis] = bar->value();
}

void ScrollRect::lateUpdate() {
    syncBar(0);
    syncBar(1);
}

void ScrollRect::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("content", content);
    v.field("viewport", viewport);
    v.field("horizontal", horizontal);
    v.field("vertical", vertical);
    v.field("horizontalScrollbar", horizontalScrollbar);
    v.field("verticalScrollbar", verticalScrollbar);
    v.field("onValueChanged", onValueChanged.bindings);
}

}  // namespace engine::ui
