#pragma once
// The character kit's cursor lock. After every frame's updates: Escape frees the cursor, a left click locks it
// again; the lock is applied through the touch-controls kit's cursor service.
//
// A game may hold the lock back: while `lockGate` answers false the cursor stays free and shown whatever the
// clicks say (this game keeps it free until the briefing is closed and again once the player has left for the
// menu). No gate: the lock follows the clicks alone.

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
};

}  // namespace kits
