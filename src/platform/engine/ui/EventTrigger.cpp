/*
 * Passes pointer and drag callbacks on to the matching UIEvent, whose bindings are read and
 * written through visitFields(); the event argument itself is dropped, so invoke() gets no
 * position or pointer id.
 */
#include "platform/engine/ui/EventTrigger.h"

#include "platform/engine/core/Registration.h"

namespace engine::ui {

TF_COMPONENT(EventTrigger);

void EventTrigger::onPointerDown(const PointerEvent&) { pointerDown.invoke(*this, "onPointerDown"); }
void EventTrigger::onPointerUp(const PointerEvent&) { pointerUp.invoke(*this, "onPointerUp"); }
void EventTrigger::onPointerClick(const PointerEvent&) { pointerClick.invoke(*this, "onPointerClick"); }
void EventTrigger::onBeginDrag(const DragEvent&) {
    // A disabled or inactive trigger ignores drags. The check is made at each stage, so a trigger
    // disabled halfway through a drag runs no end binding.
    if (isActiveAndEnabled()) beginDrag.invoke(*this, "onBeginDrag");
}
void EventTrigger::onDrag(const DragEvent&) {
    if (isActiveAndEnabled()) drag.invoke(*this, "onDrag");
}
void EventTrigger::onEndDrag(const DragEvent&) {
    if (isActiveAndEnabled()) endDrag.invoke(*this, "onEndDrag");
}

void EventTrigger::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("onPointerDown", pointerDown.bindings);
    v.field("onPointerUp", pointerUp.bindings);
    v.field("onPointerClick", pointerClick.bindings);
    v.field("onBeginDrag", beginDrag.bindings);
    v.field("onDrag", drag.bindings);
    v.field("onEndDrag", endDrag.bindings);
}

}  // namespace engine::ui
