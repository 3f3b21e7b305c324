/*
 * Registers the per-button sound override and exposes its clip and silent flag as fields.
 */
#include "platform/kits/ui/ButtonSound.h"

#include "platform/engine/core/Registration.h"

namespace kits {

void ButtonSound::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("clip", clip);
    v.field("silent", silent);
}

}  // namespace kits

TF_COMPONENT(kits::ButtonSound);
