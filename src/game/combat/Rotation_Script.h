#pragma once
// A spinner: turns its object in its own axes by the given degrees every frame (per frame, not per second).

#include "platform/engine/core/Component.h"

class Rotation_Script : public engine::Component {
public:
    float speedX = 0;
    float speedY = 0;
    float speedZ = 0;

    void update() override;
    void visitFields(engine::FieldVisitor& v) override;
};
