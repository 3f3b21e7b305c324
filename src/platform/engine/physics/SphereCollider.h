#pragma once
// A sphere collider; the radius grows with the largest of the object's scale components.

#include "platform/engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    Shape worldShape() const override;
    LocalShape localShape() const override;
    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
