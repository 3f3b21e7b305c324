#include "platform/kits/touch/ButtonShortcut.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/kits/touch/TouchInput.h"

namespace kits {

// The tap lands in the next frame's input step, as a finger's would.
void ButtonShortcut::update() {
    if (!button.empty() && TouchInput::getButtonDown(button)) engine::InputSystem::tap(*gameObject());
}

void ButtonShortcut::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("button", button);
}

}  // namespace kits

TF_COMPONENT(kits::ButtonShortcut);
