#pragma once
// The control table of the running backend, for the game's screens: the controls screen lists and rebinds its
// keys, key hints show them. A backend with a keyboard hands its table over (Backend::controls()); a touch
// device has none, and then there are no keys to show or change.

#include "platform/engine/input/InputBindings.h"

namespace engine {

class Controls {
public:
    // The table in use, null for none. It must outlive its installation.
    static void install(InputBindings* table);
    static InputBindings* table();
    // Whether the player has keys: a table is installed and the platform's rules are a desktop's (a run with
    // the phone's rules shows what a phone shows).
    static bool keyboard();
};

}  // namespace engine
