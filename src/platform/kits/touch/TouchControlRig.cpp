#include "platform/kits/touch/TouchControlRig.h"

#include "platform/engine/core/Registration.h"
#include "platform/kits/touch/TouchInput.h"

namespace kits {

bool TouchControlRig::getButton(std::string_view name) const {
    return isActiveAndEnabled() && TouchInput::getButton(name);
}

bool TouchControlRig::getButtonDown(std::string_view name) const {
    return isActiveAndEnabled() && TouchInput::getButtonDown(name);
}

bool TouchControlRig::getButtonUp(std::string_view name) const {
    return isActiveAndEnabled() && TouchInput::getButtonUp(name);
}

}  // namespace kits

TF_COMPONENT(kits::TouchControlRig);
