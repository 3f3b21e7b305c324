/*
 * Passes each query on unchanged to one of two engine sources: key codes and mouse buttons go to
 * Input, names go to VirtualButtons. No state is kept here.
 */
#include "platform/kits/touch/TouchInput.h"

#include "platform/engine/input/Input.h"
#include "platform/engine/input/VirtualButtons.h"

namespace kits {

bool TouchInput::getKey(int code) { return engine::Input::getKey(code); }
bool TouchInput::getKeyDown(int code) { return engine::Input::getKeyDown(code); }
bool TouchInput::getKeyUp(int code) { return engine::Input::getKeyUp(code); }
bool TouchInput::getMouseButton(int button) { return engine::Input::getMouseButton(button); }
bool TouchInput::getMouseButtonDown(int button) { return engine::Input::getMouseButtonDown(button); }
bool TouchInput::getMouseButtonUp(int button) { return engine::Input::getMouseButtonUp(button); }
// TouchButton sets and clears its name in the same VirtualButtons, so a press and a query meet
// through the string alone and both sides must use the same name.
bool TouchInput::getButton(std::string_view name) { return engine::VirtualButtons::getButton(name); }
bool TouchInput::getButtonDown(std::string_view name) { return engine::VirtualButtons::getButtonDown(name); }
bool TouchInput::getButtonUp(std::string_view name) { return engine::VirtualButtons::getButtonUp(name); }

}  // namespace kits
