#pragma once
// Scene bindings for an element's pointer events: press, release, tap, and the three stages of a drag (a
// scroll view's drag event is bound here).

#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::ui {

class EventTrigger : public Component, public DragHandler {
public:
    UIEvent pointerDown;
    UIEvent pointerUp;
    UIEvent pointerClick;
    UIEvent beginDrag;
    UIEvent drag;
    UIEvent endDrag;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;
    void onBeginDrag(const DragEvent& e) override;
    void onDrag(const DragEvent& e) override;
    void onEndDrag(const DragEvent& e) override;

    // Fields "onPointerDown", "onPointerUp", "onPointerClick", "onBeginDrag", "onDrag", "onEndDrag".
    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine::ui
