#pragma once
// The game's control table, for the backends and the game's screens: the desktop feeds its keys and buttons
// through it, the controls screen lists and rebinds its keys, key hints show them. Whether the player has keys
// at all follows the platform's rules: a desktop has a keyboard, a phone only its touch screen (a run with the
// phone's rules shows what a phone shows, and a recording replays with the hints it was made with).

#include "platform/engine/input/InputBindings.h"

namespace engine {

class Controls {
public:
    static InputBindings& table();
    static bool keyboard();
};

}  // namespace engine
