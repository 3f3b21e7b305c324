/*
 * Passes the solver's weight to field visitors, after the base component's own fields.
 */
#include "platform/kits/character/FullBodyIK.h"

#include "platform/engine/core/Registration.h"

namespace kits {

void FullBodyIK::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("weight", weight);
}

}  // namespace kits

TF_COMPONENT(kits::FullBodyIK);
