#pragma once
// The control table: which keys, mouse buttons and gamepad buttons stand for which control of the
// game, and what each control does in the engine. A control's outputs are the names the touch controls use
// (virtual buttons such as "space", the "move" axis of the joystick) or plain engine keys and mouse buttons, so
// the on-screen rig and the desktop drive the same names: when a kit listens to a name, the desktop's keys
// reach it without a change here.
//
// Keys are rebindable; a control's keys are stored in the settings store under "Controls.<control>" as
// engine key codes ("119,273"), so a rebinding survives restarts. A key belongs to one control at a time.
// Gamepad buttons are rebindable the same way, stored under "Gamepad.<control>" as PadButton numbers ("6,1").
// Keyboard keys and mouse buttons always reach the engine as themselves too (Input::getKey, getMouseButton).
//
// The table knows no window system: the game's table is the engine's (Controls::table()); a backend reads the
// stored keys into it when it opens, the desktop feeds its events through it, and the game's screens show and
// change its keys.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/Vector.h"

namespace engine {

struct ControlOutput {
    enum class Kind { VirtualButton, Key, MouseButton, Move };
    Kind kind = Kind::VirtualButton;
    std::string name;  // VirtualButton
    int code = 0;      // Key, MouseButton
    Vec2 direction;    // Move: this control's share of the "move" axis

    static ControlOutput virtualButton(std::string n) { return {Kind::VirtualButton, std::move(n), 0, {}}; }
    static ControlOutput key(int c) { return {Kind::Key, {}, c, {}}; }
    static ControlOutput mouseButton(int b) { return {Kind::MouseButton, {}, b, {}}; }
    static ControlOutput move(Vec2 d) { return {Kind::Move, {}, 0, d}; }
};

// Gamepad buttons, numbered as the common game-controller layout does (south face button first).
namespace PadButton {
constexpr int A = 0;
constexpr int B = 1;
constexpr int X = 2;
constexpr int Y = 3;
constexpr int Back = 4;
constexpr int Guide = 5;
constexpr int Start = 6;
constexpr int LeftStick = 7;
constexpr int RightStick = 8;
constexpr int LeftShoulder = 9;
constexpr int RightShoulder = 10;
constexpr int DpadUp = 11;
constexpr int DpadDown = 12;
constexpr int DpadLeft = 13;
constexpr int DpadRight = 14;
// The triggers are axes on a game controller; past half way they count as these buttons.
constexpr int LeftTrigger = 100;
constexpr int RightTrigger = 101;
}  // namespace PadButton

struct ControlAction {
    std::string name;   // as stored ("jet fire")
    std::string label;  // as the controls screen shows it ("Jet fire")
    std::vector<int> keys;          // engine key codes
    std::vector<int> mouseButtons;  // 0 left, 1 right, 2 middle
    std::vector<int> padButtons;    // PadButton
    std::vector<ControlOutput> outputs;
};

class InputBindings {
public:
    static constexpr int kLeftTrigger = PadButton::LeftTrigger;
    static constexpr int kRightTrigger = PadButton::RightTrigger;
    static constexpr const char* kPrefsPrefix = "Controls.";
    static constexpr const char* kPadPrefsPrefix = "Gamepad.";

    // The default table (see the README's controls table).
    InputBindings();

    const std::vector<ControlAction>& actions() const { return actions_; }
    const ControlAction* find(std::string_view control) const;

    // The controls a key, mouse button or pad button belongs to.
    std::vector<const ControlAction*> forKey(int code) const;
    std::vector<const ControlAction*> forMouseButton(int button) const;
    std::vector<const ControlAction*> forPadButton(int button) const;

    // Gives a control these keys (taken away from any other control) and stores them. False for an unknown
    // control or a code that is no key (see KeyNames).
    bool rebind(std::string_view control, const std::vector<int>& keys);
    // Gives a control these gamepad buttons (taken away from any other control) and stores them. False for an
    // unknown control or a button that cannot be given (see padBindable).
    bool rebindPad(std::string_view control, const std::vector<int>& buttons);
    // The buttons a control can be given: every PadButton but Guide, which the system keeps for itself.
    static bool padBindable(int button);
    // Every button a pad has, in PadButton order.
    static const std::vector<int>& padButtons();
    // The default keys and buttons, then the stored ones (stored entries that do not parse are left at their
    // defaults).
    void load();
    // Back to the default keys; stored entries are removed. The gamepad buttons stay as they are.
    void resetToDefaults();
    // Back to the default gamepad buttons; stored entries are removed. The keys stay as they are.
    void resetPadToDefaults();
    // The keys of a control as names, then its mouse buttons ("W, Up"; "Left Click"); at most `most` names
    // (0: all). "" when it has none or does not exist.
    std::string keyNames(std::string_view control, std::size_t most = 0) const;

    // A control's gamepad buttons as names ("Start, B"; "Right Trigger"); "" when it has none or does not exist.
    std::string padButtonNames(std::string_view control) const;
    static std::string padButtonName(int button);

    // While a screen waits for the key to give a control, a key pressed is only that key: the control it
    // belongs to does not act (the pause key would otherwise also send Escape).
    void setListening(bool on) { listening_ = on; }
    bool listening() const { return listening_; }
    // While a screen waits for a gamepad button, the backend sends a button pressed to the engine as itself
    // (Input::getPadButtonDown) instead of to its control or to the menus' pointer.
    void setPadListening(bool on) { padListening_ = on; }
    bool padListening() const { return padListening_; }

    // Another value after every change of the keys, so screens showing them redo their text only then.
    unsigned revision() const { return revision_; }

private:
    ControlAction* findMutable(std::string_view control);
    void store(const ControlAction& a) const;
    void storePad(const ControlAction& a) const;
    void changed();
    std::vector<ControlAction> actions_;
    bool listening_ = false;
    bool padListening_ = false;
    unsigned revision_ = 0;
};

}  // namespace engine
