#pragma once
// Named on-screen buttons of the touch controls ("space" fires the jet's guns), with the same held / went down
// / went up answers as keys. A press or release made during the input step (a touch control's pointer
// handler) counts at once; one made at any other time (the driver, a per-frame callback) waits for the next
// input step, like every other input event.

#include <string>
#include <string_view>

namespace engine {

class VirtualButtons {
public:
    static void setDown(std::string_view name);
    static void setUp(std::string_view name);
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);
    // Applied by the input system (engine internal).
    static void apply(std::string_view name, bool down);
};

}  // namespace engine
