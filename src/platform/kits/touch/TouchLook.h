#pragma once
// The look pad of the touch controls, as phone shooters have it: a finger dragged on the free part of the
// screen turns and pitches the view. The pad lies under the stick and the buttons (they are drawn over it and
// take their own fingers first), so one finger can hold the stick, another look and a third fire. It catches
// fingers but draws nothing. Its travel goes through the mouse's rules: the stored sensitivity and inverted
// look scale it, and it is measured in the canvas's own units, so a dense phone screen turns as far for the
// same share of the screen as a coarse one. Several fingers dragging it at once add up.

#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/Graphic.h"

namespace kits {

class TouchLook : public engine::ui::Graphic, public engine::ui::DragHandler {
public:
    // Look counts (the mouse's units) per canvas unit of finger travel, before the player's sensitivity.
    float countsPerUnit = 5;

    void onBeginDrag(const engine::ui::DragEvent& e) override;
    void onDrag(const engine::ui::DragEvent& e) override;
    void onDisable() override;
    void visitFields(engine::FieldVisitor& v) override;

    // This frame's look on the "aim" axis's scale (counts per sixtieth of a second); (0, 0) in a frame in
    // which no finger dragged the pad.
    engine::Vec2 aim() const;

private:
    void add(engine::Vec2 screenDelta);

    engine::Vec2 travel_;   // this frame's finger travel, canvas units
    long long frame_ = -1;  // the frame travel_ belongs to
};

}  // namespace kits
