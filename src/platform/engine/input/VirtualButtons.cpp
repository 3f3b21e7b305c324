/*
 * Keeps named buttons in the shared input state, next to keys and pointers. Changes go through
 * change(), which either applies them at once or queues an event that InputSystem later hands back
 * to apply(). The queries compare stored frame numbers with the current frame, so nothing has to
 * be reset between frames.
 */
#include "platform/engine/input/VirtualButtons.h"

#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputState.h"

namespace engine {

using detail::inputFrame;
using detail::inputState;

void VirtualButtons::apply(std::string_view name, bool down) {
    auto& buttons = inputState().virtualButtons;
    auto it = buttons.find(name);
    if (it == buttons.end()) it = buttons.emplace(std::string(name), detail::ButtonState{}).first;
    detail::ButtonState& b = it->second;
    if (b.held == down) return;  // a second press of a held button is no new press
    b.held = down;
    (down ? b.downFrame : b.upFrame) = inputFrame();
}

namespace {
// Outside the input step the change is only queued, so getButton() keeps its old answer until the
// next step.
void change(std::string_view name, bool down) {
    if (inputState().applying) {
        VirtualButtons::apply(name, down);
        return;
    }
    InputEvent e;
    e.kind = down ? InputEvent::Kind::VirtualButtonDown : InputEvent::Kind::VirtualButtonUp;
    e.name = std::string(name);
    e.hasPosition = false;
    Input::push(std::move(e));
}
}  // namespace

void VirtualButtons::setDown(std::string_view name) { change(name, true); }
void VirtualButtons::setUp(std::string_view name) { change(name, false); }

bool VirtualButtons::getButton(std::string_view name) {
    auto& buttons = inputState().virtualButtons;
    auto it = buttons.find(name);
    return it != buttons.end() && it->second.held;
}
// Looking up with find() means that asking about an unknown button adds no entry. A button pressed
// and released in one step answers true here and in getButtonUp(), but false in getButton().
bool VirtualButtons::getButtonDown(std::string_view name) {
    auto& buttons = inputState().virtualButtons;
    auto it = buttons.find(name);
    return it != buttons.end() && it->second.downFrame == inputFrame();
}
bool VirtualButtons::getButtonUp(std::string_view name) {
    auto& buttons = inputState().virtualButtons;
    auto it = buttons.find(name);
    return it != buttons.end() && it->second.upFrame == inputFrame();
}

}  // namespace engine
