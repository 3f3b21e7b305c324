#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging. The scroll position along each axis
// is a normalised value (0: content's left/bottom edge at the viewport's, 1: its right/top edge at the
// viewport's) and stays within [0, 1]. A scroll bar, when assigned, shows the position and drives it: a drag
// sets the bar; a change of the bar's value (by code or by dragging the bar) moves the content after the
// frame's updates.

#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::ui {

class ScrollRect : public Component, public DragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    // Runs after a drag moved the content.
    UIEvent onValueChanged;

    float horizontalNormalizedPosition() const { return normalizedPosition(0); }
    void setHorizontalNormalizedPosition(float p) { setNormalizedPosition(0, p); }
    float verticalNormalizedPosition() const { return normalizedPosition(1); }
    void setVerticalNormalizedPosition(float p) { setNormalizedPosition(1, p); }

    void onBeginDrag(const DragEvent& e) override;
    void onDrag(const DragEvent& e) override;
    void lateUpdate() override;

    void visitFields(FieldVisitor& v) override;

private:
    RectTransform* view() const;
    float normalizedPosition(int axis) const;
    void setNormalizedPosition(int axis, float p);
    void syncBar(int axis);

    float synced_[2] = {-1, -1};  // the bar value last exchanged with each bar
};

}  // namespace engine::ui
