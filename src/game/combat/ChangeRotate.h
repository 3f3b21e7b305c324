#pragma once
// A turntable speed button: each tap adds `RotationAdditive` to the turntable's speed, or takes it off.

#include "game/combat/Rotate.h"

class ChangeRotate : public engine::Component {
public:
    engine::Ref<Rotate> RotateObject;
    float RotationAdditive = 0;
    bool Substract = false;

    void onPointerClick(const engine::PointerEvent& e) override;
    void visitFields(engine::FieldVisitor& v) override;
};
