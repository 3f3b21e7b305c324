#pragma once
// The input step (frame step 5): applies the events queued since the last frame in order, then keys, mouse
// buttons and pointers answer for this frame. Pointer events reach the game like this:
//  - press: the topmost UI element under the pointer (see UIRaycaster), or else the collider the main
//    camera sees there, is the hit. For UI, the press goes to the nearest object from the hit upwards whose
//    components handle pointer events; for a collider, to the collider's object. Its enabled components get
//    onPointerDown.
//  - release: the pressed object's components get onPointerUp; if the pointer is released over the same
//    object it was pressed on, they then get onPointerClick ("tapped"): a button runs its click event there.
//  - move while pressed: once the pointer has moved kDragThreshold pixels, the nearest drag handler from the
//    hit upwards gets onBeginDrag, then onDrag on every move, and onEndDrag on release. When that handler is
//    not the pressed object, the drag takes the press over: the pressed object gets onPointerUp at once and
//    no tap follows.
// Events aimed at an object (pressOn, releaseOn, tap) take that object as the hit, whatever lies on top.
//
// Only one input system should be installed in a world; creating one clears the input state.

#include "platform/engine/input/InputEvent.h"
#include "platform/engine/world/FrameHook.h"

namespace engine {

class GameObject;

class InputSystem : public FrameHook {
public:
    static constexpr float kDragThreshold = 10;

    InputSystem();
    ~InputSystem() override;

    void input() override;

    // Queue pointer events on an object's UI element or collider, delivered at the next input step. The
    // pointer's position is the element's centre (or the object's point on the screen for the main camera).
    static void pressOn(GameObject& target, int pointerId = 0);
    static void releaseOn(GameObject& target, int pointerId = 0);
    // Press and release, both delivered in the same input step.
    static void tap(GameObject& target, int pointerId = 0);
    // Where pressOn would put the pointer for that object.
    static Vec2 screenPointOf(GameObject& target);

private:
    void apply(const InputEvent& e);
    void pointerDown(const InputEvent& e);
    void pointerMove(const InputEvent& e);
    void pointerUp(const InputEvent& e);
};

}  // namespace engine
