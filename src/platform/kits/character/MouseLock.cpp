/*
 * Turns Escape and left-click presses into a remembered wish, then writes the cursor state from
 * that wish and the gate.
 */
#include "platform/kits/character/MouseLock.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/input/Input.h"
#include "platform/kits/touch/TouchCursor.h"
#include "platform/kits/touch/TouchInput.h"

namespace kits {

void MouseLock::lateUpdate() {
    if (TouchInput::getKeyDown(engine::KeyCode::Escape)) _isLocked = false;
    // Tested after Escape, so a frame with both presses ends locked.
    if (TouchInput::getMouseButtonDown(0)) _isLocked = true;
    // A refusing gate leaves _isLocked alone, so an earlier click takes effect once the gate
    // agrees.
    if (_isLocked && (!lockGate || lockGate())) {
        TouchCursor::setLockState(engine::CursorLockMode::Locked);
        TouchCursor::setVisible(false);
        return;
    }
    TouchCursor::setLockState(engine::CursorLockMode::None);
    TouchCursor::setVisible(true);
}

}  // namespace kits

TF_COMPONENT(kits::MouseLock, [](auto& c) { c.method("isLocked", &kits::MouseLock::isLocked); });
