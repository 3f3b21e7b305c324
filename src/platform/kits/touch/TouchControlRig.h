#pragma once
// The on-screen control rig of the touch-controls kit. It is switched on and off as a component (the game keeps
// it off while the briefing shows); its named buttons answer only while it is active and enabled, so a press
// on a switched-off rig never reaches the game. The joystick and the look are the engine's "move" and "aim"
// axes, which the desktop backend fills from the keys, the mouse and a gamepad; the rig's look pad (a finger
// dragged on the free screen) adds to the look.

#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector.h"

namespace kits {

class TouchLook;

class TouchControlRig : public engine::Component {
public:
    // The drag-to-look pad under the controls; may be absent.
    engine::Ref<TouchLook> look;

    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    // The virtual joystick ("move") and the look ("aim"); (0, 0) while the rig is off.
    engine::Vec2 joystick() const;
    engine::Vec2 aim() const;
    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace kits
