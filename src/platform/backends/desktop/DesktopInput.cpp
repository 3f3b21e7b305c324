/*
 * SDL events come in through handle() one at a time and take two paths. Keys, mouse buttons,
 * fingers and free mouse movement are pushed to Input at once, while stick positions and locked
 * mouse travel are only stored until finishFrame() turns them into the move and aim axes, so a
 * frame's events must be handled before it runs. Bound controls also go through source(), which
 * keeps the ids holding each action and calls setAction() only when the first one arrives or the
 * last one leaves. releaseAll() empties that shared held state and pushes the matching releases.
 * Positions are in drawable pixels with y upward, so they depend on the sizes given to
 * setWindow().
 */
#include "platform/backends/desktop/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/desktop/DesktopKeys.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/LookTuning.h"
#include "platform/engine/input/VirtualAxes.h"
#include "platform/engine/input/VirtualButtons.h"

namespace engine {

// The control table numbers pad buttons as SDL's game controllers do.
static_assert(PadButton::A == SDL_CONTROLLER_BUTTON_A && PadButton::B == SDL_CONTROLLER_BUTTON_B &&
              PadButton::X == SDL_CONTROLLER_BUTTON_X && PadButton::Y == SDL_CONTROLLER_BUTTON_Y &&
              PadButton::Back == SDL_CONTROLLER_BUTTON_BACK && PadButton::Guide == SDL_CONTROLLER_BUTTON_GUIDE &&
              PadButton::Start == SDL_CONTROLLER_BUTTON_START &&
              PadButton::LeftStick == SDL_CONTROLLER_BUTTON_LEFTSTICK &&
              PadButton::RightStick == SDL_CONTROLLER_BUTTON_RIGHTSTICK &&
              PadButton::LeftShoulder == SDL_CONTROLLER_BUTTON_LEFTSHOULDER &&
              PadButton::RightShoulder == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER &&
              PadButton::DpadUp == SDL_CONTROLLER_BUTTON_DPAD_UP &&
              PadButton::DpadDown == SDL_CONTROLLER_BUTTON_DPAD_DOWN &&
              PadButton::DpadLeft == SDL_CONTROLLER_BUTTON_DPAD_LEFT &&
              PadButton::DpadRight == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
// SDL reports triggers as axes, so they have no button number of their own. Numbers from
// SDL_CONTROLLER_BUTTON_MAX up cannot collide with a real button.
static_assert(PadButton::LeftTrigger >= SDL_CONTROLLER_BUTTON_MAX && PadButton::RightTrigger >= SDL_CONTROLLER_BUTTON_MAX);

namespace {
// Off every element: a pointer let go here taps nothing.
constexpr Vec2 kNowhere{-1e6f, -1e6f};

// A Sint16 goes down to -32768, which divided by 32767 is slightly below -1, hence the clamp.
float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// The dead zone is cut from the stick's length, not from each axis, so the direction is kept. The
// rest is stretched so that movement starts from 0 at the zone's edge: (0.6, 0) gives (0.6 - 0.2)
// / 0.8 = 0.5. A corner such as (1, 1) is held to length 1. Dividing by len is possible because
// shorter vectors, zero included, have already returned.
Vec2 deadZoned(Vec2 v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len < DesktopInput::kStickDeadZone) return {};
    float scaled = std::min(1.0f, (len - DesktopInput::kStickDeadZone) / (1.0f - DesktopInput::kStickDeadZone));
    return v * (scaled / len);
}

// SDL counts left 1, middle 2, right 3, while the engine has right before middle. Further buttons
// just shift down by one, so 4 becomes 3; a 0 would become -1, which handle() drops.
int engineMouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return b - 1;
    }
}
}  // namespace

DesktopInput::~DesktopInput() {
    for (auto& [id, gc] : controllers_) SDL_GameControllerClose(gc);
}

// Sizes are kept at 1 or more because toScreen() divides by the window's size and finishFrame() by
// the drawable's.
void DesktopInput::setWindow(SDL_Window* window, int dw, int dh, int ww, int wh) {
    window_ = window;
    drawW_ = std::max(1, dw);
    drawH_ = std::max(1, dh);
    winW_ = std::max(1, ww);
    winH_ = std::max(1, wh);
}

void DesktopInput::setCursorLocked(bool locked) { locked_ = locked; }

// Takes the centre of the window unit, scales it to drawable pixels and flips y. With a 1280x720
// window on a 2560x1440 drawable, (0, 0) becomes (1, 1439).
Vec2 DesktopInput::toScreen(int x, int y) const {
    float sx = static_cast<float>(drawW_) / static_cast<float>(winW_);
    float sy = static_cast<float>(drawH_) / static_cast<float>(winH_);
    return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(drawH_) - (static_cast<float>(y) + 0.5f) * sy};
}

// Switches an action's outputs on or off. rawMouse and rawKey name the button or key that caused
// the change, so an output equal to it is not pushed a second time; -1 and 0 mean there was none.
void DesktopInput::setAction(const ControlAction& a, bool down, int rawMouse, int rawKey) {
    for (const ControlOutput& o : a.outputs) {
        switch (o.kind) {
            case ControlOutput::Kind::VirtualButton:
                if (down)
                    VirtualButtons::setDown(o.name);
                else
                    VirtualButtons::setUp(o.name);
                break;
            case ControlOutput::Kind::Key:
                if (o.code == rawKey) break;  // the key itself already went to the engine
                if (down) {
                    // Keys pressed on behalf of a control are recorded like real ones, so
                    // releaseAll() can let them go too.
                    keysHeld_.insert(o.code);
                    Input::pushKeyDown(o.code);
                } else {
                    keysHeld_.erase(o.code);
                    Input::pushKeyUp(o.code);
                }
                break;
            case ControlOutput::Kind::MouseButton:
                if (o.code == rawMouse) break;
                if (down) {
                    mouseHeld_.insert(o.code);
                    Input::pushMouseButtonDown(o.code);
                } else {
                    mouseHeld_.erase(o.code);
                    Input::pushMouseButtonUp(o.code);
                }
                break;
            case ControlOutput::Kind::Move: break;  // read in finishFrame
        }
    }
}

// An action stays down while at least one source holds it. With a key and a pad button on the same
// action, pressing both and letting the key go changes nothing; only letting the pad button go as
// well ends it. Ids form a set, so a repeated press counts once and a release without a press does
// nothing, which lets callers pass on releases without checking.
void DesktopInput::source(const std::string& id, bool down, const std::vector<const ControlAction*>& actions,
                          int rawMouse, int rawKey) {
    for (const ControlAction* a : actions) {
        auto& holders = actionSources_[a->name];
        bool before = !holders.empty();
        if (down)
            holders.insert(id);
        else
            holders.erase(id);
        bool now = !holders.empty();
        if (now != before) setAction(*a, now, rawMouse, rawKey);
    }
}

// The mouse and the pad's A share pointer 0. The flag drops a second press and a release without a
// press, so downs and ups for this pointer alternate.
void DesktopInput::pointerButton(bool down) {
    if (down) {
        if (pointerHeld_) return;
        pointerHeld_ = true;
        Input::pushPointerDown(0, pointer_);
    } else if (pointerHeld_) {
        pointerHeld_ = false;
        Input::pushPointerUp(0, pointer_);
    }
}

// Real pad buttons and the two triggers both come through here.
void DesktopInput::padButton(int button, bool down) {
    // A button pressed for the gamepad page is only that button; letting go still ends what it held.
    if (down && bindings_.padListening()) {
        Input::pushPadButtonDown(button);
        return;
    }
    // With the cursor free, A is the pointer's tap (menus); a tap started so ends so, whatever the cursor does.
    if (button == SDL_CONTROLLER_BUTTON_A && ((down && !locked_) || (!down && padTapHeld_))) {
        padTapHeld_ = down;
        pointerButton(down);
        return;
    }
    // The prefix keeps pad button 0 apart from mouse button 0 and from keys in the holder sets.
    source("pad" + std::to_string(button), down, bindings_.forPadButton(button));
}

// Each finger on a touch screen is a pointer of its own, numbered from 1 (0 is the mouse) in the order they
// touch, a number freed when its finger lifts: so a finger can hold the stick while others press buttons.
void DesktopInput::finger(const SDL_TouchFingerEvent& f, std::uint32_t type) {
    // SDL gives finger positions as fractions of the window with y downward. On a 1280x720
    // drawable, (0.5, 0.25) becomes (640, 540).
    const Vec2 at{static_cast<float>(f.x) * static_cast<float>(drawW_),
                  (1.0f - static_cast<float>(f.y)) * static_cast<float>(drawH_)};
    auto it = fingers_.find(f.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return;
        int id = 1;
        // Finds the lowest free number. The map is ordered by finger, not by pointer number, so
        // one pass is not enough: with numbers 2 and 1 in that order, the first pass moves id to
        // 2, the second to 3, and the third finds no match and ends.
        for (bool taken = true; taken; ) {
            taken = false;
            for (const auto& [finger, pointer] : fingers_)
                if (pointer == id) {
                    taken = true;
                    ++id;
                }
        }
        fingers_[f.fingerId] = id;
        // The move goes first so that the pointer is already at the touch point when the press
        // arrives.
        Input::pushPointerMove(id, at);
        Input::pushPointerDown(id, at);
        return;
    }
    // After releaseAll() a finger may still be on the glass; its later motion and lift are ignored
    // until it touches anew.
    if (it == fingers_.end()) return;
    if (type == SDL_FINGERMOTION) {
        Input::pushPointerMove(it->second, at);
        return;
    }
    Input::pushPointerUp(it->second, at);
    fingers_.erase(it);
}

bool DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is swallowed, so a held key is pushed down once.
            if (e.key.repeat) return true;
            int code = DesktopKeys::toEngine(e.key.keysym.sym);
            if (code == 0) return true;
            bool down = e.type == SDL_KEYDOWN;
            if (down) {
                keysHeld_.insert(code);
                Input::pushKeyDown(code);
            } else {
                keysHeld_.erase(code);
                Input::pushKeyUp(code);
            }
            // A key pressed for the controls screen is only that key; letting go still ends what it held.
            if (!(down && bindings_.listening()))
                source("key" + std::to_string(code), down, bindings_.forKey(code), -1, code);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            finger(e.tfinger, e.type);
            return true;
        }
        case SDL_MOUSEMOTION: {
            // A touch screen's fingers come as fingers (above); SDL's mouse copy of the first one is left out.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            mouseInside_ = true;
            if (locked_) {
                float sx = static_cast<float>(drawW_) / static_cast<float>(winW_);
                float sy = static_cast<float>(drawH_) / static_cast<float>(winH_);
                // Several motion events can arrive in one frame, so their travel is summed until
                // finishFrame() uses it. SDL's y points down, hence the minus.
                aimDelta_ = aimDelta_ + Vec2{static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sy};
            } else {
                pointer_ = toScreen(e.motion.x, e.motion.y);
                Input::pushPointerMove(0, pointer_);
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            int b = engineMouseButton(e.button.button);
            if (b < 0) return true;
            if (!locked_) pointer_ = toScreen(e.button.x, e.button.y);
            // A press while locked is no pointer press, but a release is passed on even then, so a
            // press begun with the cursor free still ends if the cursor was locked meanwhile.
            if (b == 0 && (!locked_ || !down)) pointerButton(down);
            if (down) {
                mouseHeld_.insert(b);
                Input::pushMouseButtonDown(b);
            } else {
                mouseHeld_.erase(b);
                Input::pushMouseButtonUp(b);
            }
            // With the cursor free a press is the pointer's, on the UI: a click on an on-screen control (or the
            // click that locks the cursor again) does not also fire. Letting go still ends what a press held.
            if (down && !locked_) return true;
            source("mouse" + std::to_string(b), down, bindings_.forMouseButton(b), b);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // Here `which` is a device index, while the removal event carries the instance id. The
            // map is keyed by instance id so that removal finds the right pad.
            if (SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
                if (controllers_.count(id))
                    SDL_GameControllerClose(gc);  // announced twice (present at start-up): keep the first
                else
                    controllers_[id] = gc;
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                // What the pad held is let go with it.
                for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) padButton(b, false);
                padButton(InputBindings::kLeftTrigger, false);
                padButton(InputBindings::kRightTrigger, false);
                triggerHeld_[0] = triggerHeld_[1] = false;
                leftStick_ = rightStick_ = {};
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            // Axis events come only on change, so the stored stick value stands for later frames
            // until the next event.
            float v = axisValue(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: leftStick_.x = v; break;
                case SDL_CONTROLLER_AXIS_LEFTY: leftStick_.y = -v; break;  // SDL's y points down
                case SDL_CONTROLLER_AXIS_RIGHTX: rightStick_.x = v; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: rightStick_.y = -v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
                    int which = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
                    // A trigger acts as a button past half its travel: a raw 16384 is held, 16383
                    // is not. Only a crossing of that point is passed on, not each axis event
                    // during the pull.
                    bool held = v > 0.5f;
                    if (held != triggerHeld_[which]) {
                        triggerHeld_[which] = held;
                        padButton(which == 0 ? InputBindings::kLeftTrigger : InputBindings::kRightTrigger, held);
                    }
                    break;
                }
                default: break;
            }
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_ENTER) mouseInside_ = true;
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouseInside_ = false;
            // Window events are noted for the hover state but reported as not handled, so the
            // caller can still act on them.
            return false;
        default: return false;
    }
}

void DesktopInput::finishFrame(double dt) {
    const float step = static_cast<float>(std::max(0.0, dt));
    Vec2 move;
    for (const ControlAction& a : bindings_.actions()) {
        auto it = actionSources_.find(a.name);
        // Held directions are added up, so opposite ones cancel out.
        if (it == actionSources_.end() || it->second.empty()) continue;
        for (const ControlOutput& o : a.outputs)
            if (o.kind == ControlOutput::Kind::Move) move = move + o.direction;
    }
    Vec2 left = deadZoned(leftStick_);
    const bool padPointer = !locked_ && !controllers_.empty();
    if (padPointer) {
        if (left.x != 0 || left.y != 0) {
            // Scaled by the frame's time: a full stick moves the pointer 900 / 60 = 15 pixels in a
            // sixtieth of a second.
            pointer_ = pointer_ + left * (kStickPointerRate * step);
            pointer_.x = std::clamp(pointer_.x, 0.0f, static_cast<float>(drawW_ - 1));
            pointer_.y = std::clamp(pointer_.y, 0.0f, static_cast<float>(drawH_ - 1));
            Input::pushPointerMove(0, pointer_);
            // The system cursor is moved along, converted back to window units with y downward, so
            // the mouse goes on from where the stick left the pointer.
            if (window_) {
                float sx = static_cast<float>(winW_) / static_cast<float>(drawW_);
                float sy = static_cast<float>(winH_) / static_cast<float>(drawH_);
                SDL_WarpMouseInWindow(window_, static_cast<int>(pointer_.x * sx),
                                      static_cast<int>((static_cast<float>(drawH_) - pointer_.y) * sy));
            }
        }
    } else {
        move = move + left;
    }
    float len = std::sqrt(move.x * move.x + move.y * move.y);
    // Two unit directions at right angles add up to length 1.41 and are cut to 1, so diagonals are
    // no faster. Shorter moves, such as a half-tilted stick, keep their length.
    if (len > 1) move = move * (1.0f / len);
    // Set only when the keys or sticks change it: the touch controls' stick drives the same axis in between.
    if (move.x != lastMove_.x || move.y != lastMove_.y) VirtualAxes::set(VirtualAxes::kMove, move);
    lastMove_ = move;
    // The kits turn by aim x their turn speed x the frame's time, as for a stick: so the mouse's counts become a
    // rate (counts per sixtieth of a second) and a turn takes the same mouse travel at any frame rate.
    const float perSixtieth = step > 0 ? 1.0f / (60.0f * step) : 1.0f;
    // The stick is already a rate, so the frame's time plays no part: a stickLook() of length 1
    // adds 7800 / 60 = 130.
    Vec2 aim = aimDelta_ * (LookTuning::mouseScale() * perSixtieth) +
               LookTuning::stickLook(rightStick_) * (kStickAimRate / 60.0f);
    if (LookTuning::invertY()) aim.y = -aim.y;
    // Unlike move, aim is set every frame, so it returns to zero once the mouse stops.
    VirtualAxes::set(VirtualAxes::kAim, aim);
    aimDelta_ = {};
}

void DesktopInput::releaseAll() {
    // The pointer is moved away before its release is pushed; the other order would end the press
    // on the element under it.
    if (pointerHeld_) {
        pointer_ = kNowhere;
        Input::pushPointerMove(0, kNowhere);
        pointerButton(false);
    }
    padTapHeld_ = false;
    for (auto& [name, holders] : actionSources_) {
        if (holders.empty()) continue;
        holders.clear();
        // Called with no raw key or button, so every key and button output is released. This runs
        // before the loops below because it takes what it releases out of the held sets. If the
        // action is no longer found, those loops still release its keys and mouse buttons.
        if (const ControlAction* a = bindings_.find(name)) setAction(*a, false, -1, 0);
    }
    for (int k : keysHeld_) Input::pushKeyUp(k);
    keysHeld_.clear();
    for (int b : mouseHeld_) Input::pushMouseButtonUp(b);
    mouseHeld_.clear();
    for (const auto& [finger, pointer] : fingers_) Input::pushPointerUp(pointer, kNowhere);
    fingers_.clear();
    // lastMove_ is cleared to match the zero set on the move axis below, so finishFrame() compares
    // against what the axis really holds.
    leftStick_ = rightStick_ = aimDelta_ = lastMove_ = {};
    triggerHeld_[0] = triggerHeld_[1] = false;
    VirtualAxes::set(VirtualAxes::kMove, {});
    VirtualAxes::set(VirtualAxes::kAim, {});
}

}  // namespace engine
