#pragma once
// A box collider: `size` along the object's local axes, scaled by the object's scale.

#include "platform/engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::one();

    Shape worldShape() const override;
    LocalShape localShape() const override;
    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
