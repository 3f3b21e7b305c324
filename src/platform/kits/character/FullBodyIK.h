#pragma once
// The character kit's full-body inverse-kinematics solver. Switching it on and off is the component's enabled
// flag; `weight` is how strongly it bends the limbs toward their goals.

#include "platform/engine/core/Component.h"

namespace kits {

class FullBodyIK : public engine::Component {
public:
    float weight = 1;
    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace kits
