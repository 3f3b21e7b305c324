#pragma once
// A capsule collider: a cylinder with round ends, `height` end to end along the local axis `direction`
// (0 x, 1 y, 2 z). The height is never less than the diameter.

#include "platform/engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    Shape worldShape() const override;
    LocalShape localShape() const override;
    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
