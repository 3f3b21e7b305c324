#pragma once
// A turntable: after every frame's updates this object orbits its target about the world up axis at
// `RotationFactor` degrees per second of game time.

#include "platform/engine/core/GameObject.h"

class Rotate : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target;
    float RotationFactor = 0;

    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;
};
