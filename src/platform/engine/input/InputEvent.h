#pragma once
// One input event as a backend (or the automation driver) queues it. Events wait in the queue until the
// input step of the next frame (step 5), where they are applied in the order they were queued.

#include <string>

#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        PointerDown,        // code: pointer id; position
        PointerUp,          // code: pointer id; position
        PointerMove,        // code: pointer id; position
        KeyDown,            // code: key code (27 is Escape)
        KeyUp,
        MouseButtonDown,    // code: button (0 left, 1 right, 2 middle)
        MouseButtonUp,
        VirtualButtonDown,  // name: a touch-control button
        VirtualButtonUp,
        PadButtonDown,      // code: a gamepad button (PadButton) pressed while a screen waits for one
    };
    Kind kind = Kind::PointerDown;
    int code = 0;
    Vec2 position;
    // Pointer events aimed at an object instead of a screen point (the driver's press, release and tap):
    // the object's UI element or collider is taken as hit, whatever lies on top of it.
    ObjectRef target;
    bool hasPosition = true;
    std::string name;
};

}  // namespace engine
