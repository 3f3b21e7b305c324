#include "platform/kits/character/MouseLock.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/input/Input.h"
#include "platform/kits/touch/TouchCursor.h"
#include "platform/kits/touch/TouchInput.h"

namespace kits {

void MouseLock::lateUpdate() {
    if (TouchInput::getKeyDown(engine::KeyCode::Escape)) _isLocked = false;
    // A click counts only where the lock could take it: one made while the lock is held back (the briefing's
    // Start, the pause screen's Resume) belongs to what it pressed, so the cursor stays free afterwards and the
    // next click into the game locks it rather than firing.
    // While the lock cannot be held (a briefing, the pause screen, after the window lost its focus) it is given
    // up, so leaving that screen leaves the cursor free as well.
    const bool open = (!lockGate || lockGate()) && TouchCursor::lockingPossible();
    if (!open)
        _isLocked = false;
    else if (TouchInput::getMouseButtonDown(0) && couldLock_)
        _isLocked = true;
    couldLock_ = open;
    if (_isLocked && open) {
        TouchCursor::setLockState(engine::CursorLockMode::Locked);
        TouchCursor::setVisible(false);
        return;
    }
    TouchCursor::setLockState(engine::CursorLockMode::None);
    TouchCursor::setVisible(true);
}

}  // namespace kits

TF_COMPONENT(kits::MouseLock, [](auto& c) { c.method("isLocked", &kits::MouseLock::isLocked); });
