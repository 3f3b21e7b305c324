#pragma once
// Readable names of the engine's key codes (see Input.h), for the controls screen and key hints. They are the
// names the desktop's keyboard layer gives its keys ("W", "Space", "Escape", "Up", "Left Shift", "F5").

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyNames {
public:
    // "" for a code the engine has no key for.
    static std::string name(int code);
    // The code for a name as name() gives it, in any letter case; 0 (KeyCode::None) when unknown.
    static int fromName(std::string_view name);
    // Whether the code stands for a key (printable keys are their lower-case character).
    static bool known(int code);
    // Every known code, in ascending order.
    static const std::vector<int>& all();
};

}  // namespace engine
