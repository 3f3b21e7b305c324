/*
 * Which weapon is active is the toggle's whole state; no separate flag is kept, so OnStart has to
 * put objects and picture into a matching first state.
 */
#include "game/combat/SwitchWeapon.h"

#include "platform/engine/core/Registration.h"

void SwitchWeapon::onPointerClick(const engine::PointerEvent&) {
    // This reads the state in the hierarchy: under a hidden parent the tap takes the else branch
    // and selects weapon1.
    if (weapon1->activeInHierarchy()) {
        weapon2->setActive(true);
        weapon1->setActive(false);
        weaponButton->setSprite(button2.get());
    } else {
        weapon1->setActive(true);
        weapon2->setActive(false);
        weaponButton->setSprite(button1.get());
    }
}

void SwitchWeapon::OnStart() {
    weapon1->setActive(true);
    weapon2->setActive(false);
    weaponButton->setSprite(button1.get());
}

void SwitchWeapon::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("weapon1", weapon1);
    v.field("weapon2", weapon2);
    v.field("weaponButton", weaponButton);
    v.field("button1", button1);
    v.field("button2", button2);
}

TF_COMPONENT(SwitchWeapon, [](auto& c) { c.method("OnStart", &SwitchWeapon::OnStart); });
