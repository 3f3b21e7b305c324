#pragma once
// A speeding-up spinner: each frame it turns its object about its own z axis by an angle that grows by `speed`
// degrees every frame.

#include "platform/engine/core/Component.h"

class ObjectRotaion : public engine::Component {
public:
    float speed = 20;

    float rotationNow() const { return rotation; }
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    float rotation = 0;
};
