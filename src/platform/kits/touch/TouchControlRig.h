#pragma once
// The on-screen control rig of the touch-controls kit. It is switched on and off as a component (the game keeps
// it off while the briefing shows); its named buttons answer only while it is active and enabled, so a press
// on a switched-off rig never reaches the game.

#include <string_view>

#include "platform/engine/core/Component.h"

namespace kits {

class TouchControlRig : public engine::Component {
public:
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
};

}  // namespace kits
