#pragma once
// The state behind Input, VirtualButtons and the input system (engine internal: game code reads Input).

#include <map>
#include <string>
#include <vector>

#include "platform/engine/core/Ref.h"
#include "platform/engine/input/InputEvent.h"

namespace engine::detail {

struct ButtonState {
    bool held = false;
    long long downFrame = -1;
    long long upFrame = -1;
};

struct PointerState {
    int id = 0;
    Vec2 position;
    Vec2 pressPosition;
    ButtonState button;
    long long movedFrame = -1;
    long long order = 0;   // when it went down, for touches()
    ObjectRef pressHit;    // the element or collider object under it when it went down
    ObjectRef pressTarget; // the object that got the press (handles pointer events); empty: none
    ObjectRef dragTarget;  // the object that handles a drag started here; empty: none
    bool pressed = false;  // the press target still owns the press (a tap can follow)
    bool dragging = false;
};

struct InputState {
    std::vector<InputEvent> queue;
    bool applying = false;  // inside the input step
    std::map<int, ButtonState> keys;
    std::map<int, ButtonState> mouseButtons;
    std::map<int, ButtonState> padButtons;  // only presses: see Input::getPadButtonDown
    std::map<std::string, ButtonState, std::less<>> virtualButtons;
    std::vector<PointerState> pointers;
    Vec2 lastPosition;
    long long nextOrder = 1;

    PointerState* pointer(int id);
    PointerState& pointerOrNew(int id);
};

InputState& inputState();
long long inputFrame();

}  // namespace engine::detail
