#pragma once
// The mouse cursor: locked to the window's centre or free, hidden or shown. The desktop backend applies it.

#include <string>

#include "platform/engine/core/Fields.h"

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    static CursorLockMode lockState();
    static void setLockState(CursorLockMode mode);
    static bool visible();
    static void setVisible(bool shown);
    // "locked hidden", "free shown", "confined shown", ... (the driver's `cursor` query).
    static std::string describe();
    // Free and shown.
    static void reset();
};

}  // namespace engine

TF_ENUM_NAMES(engine::CursorLockMode, "None", "Locked", "Confined");
