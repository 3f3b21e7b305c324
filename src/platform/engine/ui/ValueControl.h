#pragma once
// What the slider and the scroll bar share: a value the control keeps to its own rule however it is set (code,
// a drag, a scene file, the driver), shown by the anchors of its rectangles and announced by onValueChanged
// when it changes (unless set quietly); a press or a drag sets it from the pointer's place along the track,
// in the control's direction.

#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::ui {

class ValueControl : public Selectable, public DragHandler {
public:
    UIFloatEvent onValueChanged;

    float value() const { return clampValue(value_); }
    // Clamps by the control's rule; runs onValueChanged when the value changes. Not-a-number is ignored.
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }

    void onEnable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const DragEvent& e) override;

protected:
    virtual float clampValue(float v) const = 0;
    // Moves the rectangles that show the value.
    virtual void updateVisuals() = 0;
    virtual bool horizontal() const = 0;
    virtual bool reversed() const = 0;
    // The rectangle the pointer's place is measured in.
    virtual RectTransform* track() const = 0;
    // Where `along` pixels from the track's start (of `length`) falls, 0 to 1 before the direction is
    // applied; not-a-number when the track leaves no room.
    virtual float fractionAlong(float along, float length) const = 0;
    // Takes a fraction of the track as the pointer's new value.
    virtual void setFraction(float t) = 0;

    void set(float v, bool notify);
    // Keeps the value as it reads (clamped now) after a change of the rule, and tells of a change.
    void keepValueThroughRuleChange(float before);
    // The scene's "value" field: seen clamped; a value written is kept and read back by the rule in force.
    void visitValue(FieldVisitor& v);

    float value_ = 0;  // as last written; value() clamps it to the rule in force

private:
    void setFromPointer(Vec2 screen);
};

// A value control laid along one of four directions (an enum of LeftToRight, RightToLeft, BottomToTop,
// TopToBottom).
template <class Direction>
class DirectedValueControl : public ValueControl {
public:
    Direction direction = Direction::LeftToRight;

protected:
    bool horizontal() const override { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    bool reversed() const override { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
};

}  // namespace engine::ui
