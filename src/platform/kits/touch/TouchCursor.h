#pragma once
// The touch-controls kit's cursor service. While the kit does not allow cursor locking (a touch screen has no
// cursor to lock), and while the world's time scale is 0, every request leaves the cursor free and shown;
// otherwise requests go to the engine's cursor.

#include "platform/engine/input/Cursor.h"

namespace kits {

class TouchCursor {
public:
    static inline bool lockingAllowed = true;

    static bool lockingPossible();
    static void setLockState(engine::CursorLockMode mode);
    static void setVisible(bool shown);
    static engine::CursorLockMode lockState() { return engine::Cursor::lockState(); }
    static bool visible() { return engine::Cursor::visible(); }
};

}  // namespace kits
