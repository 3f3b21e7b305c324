#include "platform/kits/character/CharacterHealth.h"

#include "platform/engine/core/Registration.h"

namespace kits {

void CharacterHealth::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("health", health);
    v.field("maxHealth", maxHealth);
    v.field("damageMultiplier", damageMultiplier);
    v.field("takingDamage", takingDamage);
    v.field("dead", dead);
}

}  // namespace kits

TF_COMPONENT(kits::CharacterHealth);
