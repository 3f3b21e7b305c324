#include "platform/kits/touch/ButtonShortcut.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/UIRaycaster.h"
#include "platform/kits/touch/TouchInput.h"

namespace kits {

// The tap lands in the next frame's input step, as a finger's would; and like a finger it reaches the control
// only where nothing lies on top of it (a button under the pause screen stays untouched).
void ButtonShortcut::update() {
    if (button.empty() || !TouchInput::getButtonDown(button)) return;
    engine::GameObject& self = *gameObject();
    engine::GameObject* handler =
        engine::ui::UIRaycaster::pointerHandlerFor(engine::ui::UIRaycaster::topmostAt(engine::InputSystem::screenPointOf(self)));
    if (handler == &self) engine::InputSystem::tap(self);
}

void ButtonShortcut::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("button", button);
}

}  // namespace kits

TF_COMPONENT(kits::ButtonShortcut);
