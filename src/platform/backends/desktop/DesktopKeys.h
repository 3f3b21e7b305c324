#pragma once
// The engine's key codes (see Input.h) for SDL's keys; their names are the engine's (KeyNames.h).

#include <SDL.h>

#include <string>
#include <string_view>

namespace engine {

class DesktopKeys {
public:
    // 0 (KeyCode::None) for keys the engine has no code for.
    static int toEngine(SDL_Keycode key);
    static SDL_Keycode toSdl(int engineCode);
    // "W", "Space", "Escape", "Up", "Left Shift"; "" for an unknown code.
    static std::string name(int engineCode);
    // The code for a name as name() gives it (letters in either case); 0 when unknown.
    static int fromName(std::string_view name);
};

}  // namespace engine
