#pragma once
// A named button of the touch controls that taps an on-screen control: on the desktop the backend's keys and
// gamepad ("weapon", "switch", "pause") reach the same control a finger would, only while that control is shown
// and not covered.

#include <string>

#include "platform/engine/core/Component.h"

namespace kits {

class ButtonShortcut : public engine::Component {
public:
    std::string button;

    void update() override;
    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace kits
