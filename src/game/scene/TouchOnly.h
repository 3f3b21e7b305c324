#pragma once
// On-screen controls that only a touch screen needs (the joystick): on the desktop, where the keys and the
// mouse do their work, they are kept hidden after every frame's updates; on a phone they stay as the level's
// set-up leaves them.

#include <vector>

#include "platform/engine/core/GameObject.h"

class TouchOnly : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> controls;

    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;
};
