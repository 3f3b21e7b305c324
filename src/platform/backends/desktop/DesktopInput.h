#pragma once
// Turns SDL's keyboard, mouse and game-controller events into the engine's input, between frames:
//  - keys and mouse buttons reach Input as themselves (SDL keys as engine key codes);
//  - the mouse is pointer 0 on the UI while the cursor is free (its presses then drive no control: a click on
//    a button does not fire); while it is locked its movement is the "aim" axis and its buttons the controls';
//  - each control of the binding table (keys, mouse buttons, gamepad buttons) drives its outputs: virtual
//    buttons ("space"), engine keys (a gamepad's Start is Escape), the "move" axis;
//  - a gamepad's left stick adds to "move" and its right stick to "aim"; while the cursor is free the left
//    stick moves the pointer instead and A taps with it, so menus work without a mouse.
// Losing the window's focus releases everything held (no stuck keys) without tapping what the pointer is on.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/engine/input/InputBindings.h"
#include "platform/engine/math/Vector.h"

namespace engine {

class DesktopInput {
public:
    // Look movement per second of a fully deflected right stick, in mouse counts. The "aim" axis is a rate like
    // a stick's: 1 is one mouse count (at the default sensitivity) per sixtieth of a second. The robot turns
    // about 0.019 degrees a count (a 30 cm sweep of an 800 dpi mouse is half a turn), so a full stick turns it
    // about 150 degrees a second; the stick's dead zone and curve are LookTuning's.
    static constexpr float kStickAimRate = 7800;
    // Pointer travel per second of a fully deflected left stick while the cursor is free, in pixels.
    static constexpr float kStickPointerRate = 900;
    static constexpr float kStickDeadZone = 0.2f;

    explicit DesktopInput(InputBindings& bindings) : bindings_(bindings) {}
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    // The window (for warping the mouse with the gamepad's pointer; may be null) and the drawable's size in
    // pixels with the window's size in screen units (they differ on high-density screens).
    void setWindow(SDL_Window* window, int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);
    void setCursorLocked(bool locked);
    bool cursorLocked() const { return locked_; }

    // One SDL event; false when it is no input event.
    bool handle(const SDL_Event& e);
    // After the frame's events: works out the axes and the gamepad pointer for a frame of `dt` seconds.
    void finishFrame(double dt);
    // Lets go of every key, button, pointer and axis.
    void releaseAll();

    // Whether the mouse is over the window (the UI shows hover states only then).
    bool mouseInside() const { return mouseInside_; }
    Vec2 pointer() const { return pointer_; }
    int controllerCount() const { return static_cast<int>(controllers_.size()); }

private:
    Vec2 toScreen(int x, int y) const;
    void source(const std::string& id, bool down, const std::vector<const ControlAction*>& actions, int rawMouse = -1,
                int rawKey = 0);
    void setAction(const ControlAction& a, bool down, int rawMouse, int rawKey);
    void padButton(int button, bool down);
    void pointerButton(bool down);
    void finger(const SDL_TouchFingerEvent& f, std::uint32_t type);

    InputBindings& bindings_;
    SDL_Window* window_ = nullptr;
    int drawW_ = 1, drawH_ = 1, winW_ = 1, winH_ = 1;
    bool locked_ = false;
    bool mouseInside_ = false;
    Vec2 pointer_;
    bool pointerHeld_ = false;  // pointer 0, by mouse or gamepad
    Vec2 aimDelta_;
    std::set<int> keysHeld_;
    std::set<int> mouseHeld_;
    std::map<SDL_FingerID, int> fingers_;  // touching fingers and their pointer numbers
    // Which sources (key, mouse or pad button, by id) hold each control.
    std::map<std::string, std::set<std::string>> actionSources_;
    std::map<int, SDL_GameController*> controllers_;  // by joystick instance id
    Vec2 leftStick_, rightStick_;
    Vec2 lastMove_;  // the move axis as the keys and sticks last set it
    bool padTapHeld_ = false;
    bool triggerHeld_[2] = {false, false};
};

}  // namespace engine
