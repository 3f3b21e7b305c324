#pragma once
// A soft dark disc on the ground under the object, the size of its models seen from above: what grounds a
// character or a vehicle without real shadows. It fades and widens as the object rises and is not drawn once
// the object is higher than maxHeight above the ground, or has no ground below it.

#include "platform/engine/core/Component.h"

namespace engine {

class ContactShadow : public Component {
public:
    float strength = 0.5f;  // darkness at the centre when the object stands on the ground (0 to 1)
    float size = 1;         // of the footprint its models make
    float maxHeight = 12;   // metres above the ground; higher than this, no disc

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
