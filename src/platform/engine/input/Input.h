#pragma once
// The input the game reads: keys by code, mouse buttons, pointers (touches, or the mouse as pointer 0) and
// "went down / went up this frame". A backend queues events (push...); the input system applies them in step 5
// of the next frame, so "went down" and "went up" answer true from that step to the end of that frame only.
//
// Screen positions are pixels with the origin at the lower-left corner, y up (see Screen.h).

#include <cstddef>
#include <vector>

#include "platform/engine/input/InputEvent.h"

namespace engine {

// Printable keys are their lower-case ASCII character ('w' is 119, '1' is 49); the others below.
namespace KeyCode {
constexpr int None = 0;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Delete = 127;
constexpr int Keypad0 = 256;  // Keypad0 + n for the keypad's digits
constexpr int KeypadPeriod = 266;
constexpr int KeypadDivide = 267;
constexpr int KeypadMultiply = 268;
constexpr int KeypadMinus = 269;
constexpr int KeypadPlus = 270;
constexpr int KeypadEnter = 271;
constexpr int UpArrow = 273;
constexpr int DownArrow = 274;
constexpr int RightArrow = 275;
constexpr int LeftArrow = 276;
constexpr int Insert = 277;
constexpr int Home = 278;
constexpr int End = 279;
constexpr int PageUp = 280;
constexpr int PageDown = 281;
constexpr int F1 = 282;  // F1 + n - 1 up to F15
constexpr int RightShift = 303;
constexpr int LeftShift = 304;
constexpr int RightControl = 305;
constexpr int LeftControl = 306;
constexpr int RightAlt = 307;
constexpr int LeftAlt = 308;
}  // namespace KeyCode

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Stationary;
};

// Sees every event as it enters the engine's queue (a session recorder, a replay that keeps a window's own input
// out). Returning false keeps the event out of the queue.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual bool inputPushed(const InputEvent& e) = 0;
};

class Input {
public:
    // ---- queries ----
    static bool getKey(int code);
    static bool getKeyDown(int code);
    static bool getKeyUp(int code);
    static bool anyKey();
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    // A gamepad button pressed this frame while a screen waits for one (InputBindings::setPadListening); at
    // other times a pad reaches the game only as its controls.
    static bool getPadButtonDown(int button);

    // Pointers held down now ("a finger is touching" when above 0).
    static int touchCount();
    static bool touching() { return touchCount() > 0; }
    // Held pointers and those released this frame, in the order they went down.
    static std::vector<Touch> touches();
    static bool getPointerDown(int pointerId);  // went down this frame
    static bool getPointerUp(int pointerId);    // went up this frame
    static bool getPointer(int pointerId);      // held now
    // Where the pointer was last seen (any pointer; the mouse on desktop).
    static Vec2 pointerPosition();
    static Vec2 mousePosition() { return pointerPosition(); }

    // ---- events, applied at the next input step ----
    static void push(InputEvent e);
    static void pushPointerDown(int pointerId, Vec2 position);
    static void pushPointerUp(int pointerId, Vec2 position);
    static void pushPointerMove(int pointerId, Vec2 position);
    static void pushKeyDown(int code);
    static void pushKeyUp(int code);
    static void pushMouseButtonDown(int button);
    static void pushMouseButtonUp(int button);
    static void pushPadButtonDown(int button);
    static std::size_t queuedEvents();
    // At most one listener; null removes it. The listener must outlive its installation.
    static void setListener(InputListener* listener);

    // Forgets every key, button, pointer, virtual axis and queued event (a new world, tests).
    static void reset();
};

}  // namespace engine
