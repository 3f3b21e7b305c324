#include "platform/kits/flight/FlightDamage.h"

#include "platform/engine/core/Registration.h"

namespace kits {

void FlightDamage::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("hitPoints", hitPoints);
    v.field("maxHitPoints", maxHitPoints);
}

}  // namespace kits

TF_COMPONENT(kits::FlightDamage);
