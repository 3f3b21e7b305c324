/*
 * Turns anchors, pivot, size and local transform into a Frame, the origin and scale that map an
 * element's own units to screen pixels. frame() climbs the parents to find the frame it is laid
 * out in, then frameWithin() does the arithmetic; a tree walk that already holds the parent's
 * frame calls frameWithin() directly. The rectangle, size and hit queries all derive from that
 * frame. No frame is stored, so each query sees the current parents, canvas scale and screen size.
 */
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>

#include "platform/engine/core/Registration.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {

TF_COMPONENT(RectTransform, [](auto& c) {
    c.method("width", &RectTransform::width);
    c.method("height", &RectTransform::height);
    c.method("setSizeWithCurrentAnchors", &RectTransform::setSizeWithCurrentAnchors);
});

namespace {
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The frame children of this object are laid out in.
RectTransform::Frame frameOfObject(const GameObject* go) {
    if (!go) return RectTransform::screenFrame();
    // frame() calls back here for its own parent, so the climb goes on until it meets a root
    // canvas, an object without a RectTransform or the top of the tree.
    if (auto* rt = go->getComponent<RectTransform>()) return rt->frame();
    if (auto* c = go->getComponent<Canvas>(); c && c->isRootCanvas()) return RectTransform::canvasFrame(*c);
    return RectTransform::screenFrame();
}
}  // namespace

RectTransform::Frame RectTransform::screenFrame() {
    return {{0, 0}, {1, 1}, Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()))};
}

RectTransform::Frame RectTransform::canvasFrame(const Canvas& c) {
    float k = c.effectiveScaleFactor();
    // Above a reserved strip (a banner), so no control lies under it.
    float inset = c.reservedBottomPixels();
    // The inset is in pixels, so it is taken off before dividing by k: a 1080x1920 screen with k 2
    // and inset 100 gives 540x910 units, starting at pixel y 100.
    return {{0, inset}, {k, k},
            Rect(0, 0, static_cast<float>(Screen::width()) / k, (static_cast<float>(Screen::height()) - inset) / k)};
}

bool RectTransform::frameContains(const Frame& f, Vec2 p) {
    float x0 = f.origin.x + f.scale.x * f.local.xMin(), x1 = f.origin.x + f.scale.x * f.local.xMax();
    float y0 = f.origin.y + f.scale.y * f.local.yMin(), y1 = f.origin.y + f.scale.y * f.local.yMax();
    // A negative scale swaps the edges on the screen, so they are sorted before the test.
    return Rect::fromMinMax({std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)}).contains(p);
}

Vec2 RectTransform::anchoredPosition() const {
    if (!gameObject()) return {};
    Vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    if (!gameObject()) return;
    Vec3 l = transform().localPosition();
    // The z of the local position is kept, as the layout only owns x and y.
    transform().setLocalPosition({p.x, p.y, l.z});
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->getComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The climb doesn't stop at the first match, so the outermost canvas wins over nested ones.
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>()) found = c;
    return found;
}

RectTransform::Frame RectTransform::frame() const {
    if (auto* c = gameObject()->getComponent<Canvas>(); c && c->isRootCanvas()) return canvasFrame(*c);
    return frameWithin(frameOfObject(gameObject()->parent()));
}

RectTransform::Frame RectTransform::frameWithin(const Frame& parent) const {
    if (auto* c = gameObject()->getComponent<Canvas>(); c && c->isRootCanvas()) return canvasFrame(*c);
    // In a parent 400 wide, anchors 0 and 1 give a span of 400, and a sizeDelta of -20 makes the
    // element 380 wide. Equal anchors give a span of 0, leaving sizeDelta alone.
    Vec2 span{(anchorMax.x - anchorMin.x) * parent.local.width, (anchorMax.y - anchorMin.y) * parent.local.height};
    float w = span.x + sizeDelta.x, h = span.y + sizeDelta.y;
    Vec2 ref{parent.local.x + parent.local.width * lerp(anchorMin.x, anchorMax.x, pivot.x),
             parent.local.y + parent.local.height * lerp(anchorMin.y, anchorMax.y, pivot.y)};
    Vec2 pivotInParent = ref + anchoredPosition();
    Vec3 s = transform().localScale();
    Frame f;
    // The pivot's place is scaled by the parent only. The element's own scale enters f.scale
    // afterwards, so it resizes the element without moving its pivot.
    f.origin = {parent.origin.x + parent.scale.x * pivotInParent.x, parent.origin.y + parent.scale.y * pivotInParent.y};
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // Puts the pivot at local (0, 0), which the origin above maps to the screen.
    f.local = Rect(-pivot.x * w, -pivot.y * h, w, h);
    return f;
}

Rect RectTransform::rect() const { return frame().local; }

Vec2 RectTransform::screenScale() const { return frame().scale; }

Rect RectTransform::screenRect() const {
    Frame f = frame();
    float x0 = f.origin.x + f.scale.x * f.local.xMin(), x1 = f.origin.x + f.scale.x * f.local.xMax();
    float y0 = f.origin.y + f.scale.y * f.local.yMin(), y1 = f.origin.y + f.scale.y * f.local.yMax();
    return Rect::fromMinMax({std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)});
}

bool RectTransform::containsScreenPoint(Vec2 p) const { return frameContains(frame(), p); }

void RectTransform::setSizeWithCurrentAnchors(int axis, float size) {
    if (auto* c = getComponent<Canvas>(); c && c->isRootCanvas()) return;  // a root canvas is the screen's size
    Frame parent = frameOfObject(gameObject()->parent());
    // Inverts the size sum in frameWithin(): for a size of 300 on a 400 span, sizeDelta becomes
    // -100. An axis other than 0 counts as y.
    if (axis == 0)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.local.width;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.local.height;
}

void RectTransform::setSize(Vec2 size) {
    setSizeWithCurrentAnchors(0, size.x);
    setSizeWithCurrentAnchors(1, size.y);
}

void RectTransform::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("anchorMin", anchorMin);
    v.field("anchorMax", anchorMax);
    // Stored in the transform; seen here so scene files and the driver can set it by name.
    Vec2 pos = anchoredPosition();
    v.field("anchoredPosition", pos);
    // Written back only when the visitor changed it, so a visit that just reads leaves the
    // transform untouched.
    if (!(pos == anchoredPosition())) setAnchoredPosition(pos);
    v.field("sizeDelta", sizeDelta);
    v.field("pivot", pivot);
}

}  // namespace engine
