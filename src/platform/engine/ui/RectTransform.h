#pragma once
// The 2D layout of a UI element: a rectangle placed inside its parent's rectangle (or the canvas, or the
// screen when there is neither). Units are canvas units; the canvas maps them to screen pixels (lower-left
// origin, y up).
//
// The anchors are fractions of the parent rectangle. With both anchors equal the element has the size
// `sizeDelta`; apart, it stretches with the parent and `sizeDelta` is added to the stretched size. The pivot is
// a fraction of the element's own rectangle; `anchoredPosition` places the pivot relative to the anchors'
// reference point. The anchored position is the object's local position (x, y), so moving the transform moves
// the element, and the transform's local scale scales it about its pivot.

#include "platform/engine/core/Component.h"
#include "platform/engine/math/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    // The element's rectangle in its own units, relative to its pivot (x, y are the lower-left corner).
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // Sets sizeDelta so that the element's size along axis 0 (x) or 1 (y) becomes `size`.
    void setSizeWithCurrentAnchors(int axis, float size);
    void setSize(Vec2 size);

    // The rectangle on the screen, in pixels.
    Rect screenRect() const;
    bool containsScreenPoint(Vec2 screenPoint) const;
    // Screen pixels per unit of this element's own rectangle (canvas scale times local scales).
    Vec2 screenScale() const;

    // The nearest parent that lays this element out: the parent object's RectTransform, or null.
    RectTransform* parentRect() const;
    // The root canvas above this element (its own object included), or null.
    Canvas* canvas() const;

    // Where the element's own rectangle lies, relative to the screen: screen = origin + scale * local.
    struct Frame {
        Vec2 origin;
        Vec2 scale{1, 1};
        Rect local;
    };
    Frame frame() const;
    // The same, given the frame of the rectangle this element is laid out in (walks of a whole tree).
    Frame frameWithin(const Frame& parent) const;
    // The frame a root canvas gives its children, and the screen's (for elements under no canvas).
    static Frame canvasFrame(const Canvas& canvas);
    static Frame screenFrame();
    // Whether the point lies in the element's rectangle, given its frame.
    static bool frameContains(const Frame& f, Vec2 screenPoint);

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
