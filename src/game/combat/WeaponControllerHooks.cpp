// The game's changes to the flight kit's weapon controller: the fire input is the touch controls' "space"
// button held down, and a weapon switch also swaps the pair of indicator objects.

#include "game/state/SceneObjects.h"
#include "platform/kits/flight/WeaponController.h"
#include "platform/kits/touch/TouchInput.h"

using sceneobjects::entry;
using sceneobjects::hide;
using sceneobjects::show;

namespace kits {

namespace {
constexpr std::string_view kFireButton = "space";
}

void WeaponController::fireInput() {
    const bool down = rig ? rig->getButtonDown(kFireButton) : TouchInput::getButtonDown(kFireButton);
    const bool up = rig ? rig->getButtonUp(kFireButton) : TouchInput::getButtonUp(kFireButton);
    if (down) Gunfires = true;
    if (up) Gunfires = false;
    // Only the weapons at 0 and 2 fire from the button.
    if ((CurrentWeapon == 0 || CurrentWeapon == 2) && Gunfires) {
        engine::Ref<WeaponLauncher> w = CurrentWeapon < static_cast<int>(WeaponLists.size())
                                            ? WeaponLists[static_cast<std::size_t>(CurrentWeapon)]
                                            : engine::Ref<WeaponLauncher>();
        w->Shoot();
    }
}

void WeaponController::SwitchWeapon() {
    if (CurrentWeapon == 0) {
        show(entry(weaponsSwitch, 1));
        hide(entry(weaponsSwitch, 0));
    } else {
        show(entry(weaponsSwitch, 0));
        hide(entry(weaponsSwitch, 1));
    }
    CurrentWeapon += 1;
    if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
}

}  // namespace kits
