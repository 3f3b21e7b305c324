#pragma once
// The flight kit's weapon controller: a list of weapon launchers, one of them selected. Each frame it runs the
// fire input, then marks the selected launcher active and the others inactive.
//
// The game's additions: `Gunfires`, `weaponsSwitch`, the fire input (`fireInput`, the touch controls' button
// "space" held down) and `SwitchWeapon`, defined by the game's combat code (game/combat/WeaponControllerHooks.cpp).

#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/kits/flight/WeaponLauncher.h"
#include "platform/kits/touch/TouchControlRig.h"

namespace kits {

class WeaponController : public engine::Component {
public:
    bool Gunfires = false;
    std::vector<engine::Ref<engine::GameObject>> weaponsSwitch;
    std::vector<engine::Ref<WeaponLauncher>> WeaponLists;
    int CurrentWeapon = 0;
    engine::Ref<TouchControlRig> rig;  // answers the fire button; the kit's input queries when unset
    bool playerControlled = true;      // enemies' controllers are launched by their behaviour, not the buttons

    // Launches the selected weapon (the launcher applies its own rate).
    void LaunchWeapon();
    void SwitchWeapon();
    void fireInput();

    void update() override;
    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace kits
