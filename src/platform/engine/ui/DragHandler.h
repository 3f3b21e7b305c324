#pragma once
// Components that follow a dragging pointer (scroll views, sliders, scroll bars, event triggers) implement this
// beside Component. The input system sends the drag to the nearest object, from the one under the pointer
// upwards, that has one.

#include "platform/engine/math/Vector.h"

namespace engine::ui {

struct DragEvent {
    Vec2 position;       // screen pixels
    Vec2 delta;          // since the last drag event
    Vec2 pressPosition;  // where the pointer went down
    int pointerId = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const DragEvent& e) {}
    virtual void onDrag(const DragEvent& e) {}
    virtual void onEndDrag(const DragEvent& e) {}
};

}  // namespace engine::ui
