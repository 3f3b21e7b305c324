#pragma once
// Named two-axis controls of the touch controls and their desktop stand-ins: "move" (the on-screen joystick,
// WASD, a gamepad's left stick; each axis -1 to 1, x right, y forward) and "aim" (this frame's look movement:
// a drag on the aim area, the mouse, a right stick). The backend writes them between frames; the game reads
// them during the frame. An axis nobody wrote reads (0, 0).

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/math/Vector.h"

namespace engine {

class VirtualAxes {
public:
    static constexpr std::string_view kMove = "move";
    static constexpr std::string_view kAim = "aim";

    static Vec2 get(std::string_view name);
    static void set(std::string_view name, Vec2 value);
    // Every axis back to (0, 0) (focus lost, a new world).
    static void clear();
    // Every axis written since the last clear, by name.
    static void forEach(const std::function<void(std::string_view name, Vec2 value)>& fn);
};

}  // namespace engine
