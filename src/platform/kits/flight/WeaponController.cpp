/*
 * Forwards launches to the launcher picked by CurrentWeapon. The fire input runs before the active
 * flags are refreshed, so a selection changed by it shows in the same frame.
 */
#include "platform/kits/flight/WeaponController.h"

#include "platform/engine/core/Registration.h"

namespace kits {

void WeaponController::LaunchWeapon() {
    // An empty list or an index outside it launches nothing.
    if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return;
    if (auto& w = WeaponLists[static_cast<std::size_t>(CurrentWeapon)]) w->Shoot();
}

void WeaponController::update() {
    if (playerControlled) fireInput();
    // Runs for enemies' controllers too; an index outside the list leaves all launchers inactive.
    for (std::size_t i = 0; i < WeaponLists.size(); ++i)
        if (auto& w = WeaponLists[i]) w->active = static_cast<int>(i) == CurrentWeapon;
}

void WeaponController::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("Gunfires", Gunfires);
    v.field("weaponsSwitch", weaponsSwitch);
    v.field("WeaponLists", WeaponLists);
    v.field("CurrentWeapon", CurrentWeapon);
    v.field("rig", rig);
    v.field("playerControlled", playerControlled);
}

}  // namespace kits

TF_COMPONENT(kits::WeaponController, [](auto& c) {
    c.method("LaunchWeapon", &kits::WeaponController::LaunchWeapon);
    c.method("SwitchWeapon", &kits::WeaponController::SwitchWeapon);
});
