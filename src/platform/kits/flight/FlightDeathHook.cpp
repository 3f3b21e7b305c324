/*
 * Keeps the latest killer and a running count; each onDeath call adds one, even when it names the
 * same killer.
 */
#include "platform/kits/flight/FlightDeathHook.h"

#include "platform/engine/core/Registration.h"

namespace kits {

void FlightDeathHook::onDeath(engine::GameObject* by) {
    killer = by;
    ++deaths;
}

void FlightDeathHook::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("killer", killer);
    v.field("deaths", deaths);
}

}  // namespace kits

TF_COMPONENT(kits::FlightDeathHook);
