#pragma once
// The flight kit's damage component, carried by the jet form and the flying enemies. This is its data: the
// current and maximum hit points. Hit sounds, the on-fire effect and the death step build on these fields.

#include "platform/engine/core/Component.h"

namespace kits {

class FlightDamage : public engine::Component {
public:
    float hitPoints = 100;
    float maxHitPoints = 100;

    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace kits
