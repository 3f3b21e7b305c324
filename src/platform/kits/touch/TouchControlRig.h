#pragma once
// The on-screen control rig of the touch-controls kit. It is switched on and off as a component (the game keeps
// it off while the briefing shows); its named buttons answer only while it is active and enabled, so a press
// on a switched-off rig never reaches the game. The joystick and the look are the engine's "move" and "aim"
// axes, which the desktop backend fills from the keys, the mouse and a gamepad.

#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/math/Vector.h"

namespace kits {

class TouchControlRig : public engine::Component {
public:
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    // The virtual joystick ("move") and the look ("aim"); (0, 0) while the rig is off.
    engine::Vec2 joystick() const;
    engine::Vec2 aim() const;
};

}  // namespace kits
