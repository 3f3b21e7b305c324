#pragma once
// The frame-time display: the smoothed frame time and frame rate in the screen's top-left corner, drawn by
// the immediate-mode GUI. It has no effect on play; any scene may carry it.

#include <string>

#include "platform/engine/core/Component.h"

class fpsDisplay : public engine::Component {
public:
    void update() override;
    void onGUI() override;

    float smoothedDeltaTime() const { return deltaTime; }
    // "16.7 ms (60 fps)" for the smoothed frame time now.
    std::string label() const;

    void visitFields(engine::FieldVisitor& v) override;

private:
    float deltaTime = 0;  // seconds; moves a tenth of the way toward each frame's step
};
