#pragma once
// A button. Tapping it (the pointer released on it after being pressed on it) runs its click event: the
// scene's bindings, then the code listeners. A button that is not interactable, or not active and enabled,
// ignores taps.

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::ui {

class Button : public Selectable {
public:
    UIEvent onClick;

    // A click as a tap gives it: runs onClick when the button is interactable; false when it was ignored.
    bool click();
    void onPointerClick(const PointerEvent& e) override;

    // "onClick" is the list of scene bindings.
    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine::ui
