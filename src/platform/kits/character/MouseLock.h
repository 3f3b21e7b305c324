#pragma once
// The character kit's cursor lock. After every frame's updates: Escape frees the cursor, a left click locks it
// again; the lock is applied through the touch-controls kit's cursor service.
//
// A game may hold the lock back: while `lockGate` answers false the cursor stays free and shown whatever the
// clicks say (this game keeps it free until the briefing is closed and again once the player has left for the
// menu). No gate: the lock follows the clicks alone. A click only asks for the lock when the lock could be
// taken as it came (the gate open at the end of the frame before, time running): a click on the briefing's
// Start or the pause screen's Resume is that button's, and the first click into the game after it locks.

#include "platform/engine/core/Component.h"

namespace kits {

class MouseLock : public engine::Component {
public:
    using Gate = bool (*)();
    static inline Gate lockGate = nullptr;

    bool isLocked() const { return _isLocked; }

    void lateUpdate() override;

private:
    bool _isLocked = false;
    // Whether the lock could have been taken at the end of the last frame, when this frame's clicks came.
    bool couldLock_ = !lockGate;
};

}  // namespace kits
