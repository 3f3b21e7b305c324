#pragma once
// The hook on the pause screen's home button.

#include "game/scene/ButtonHook.h"

class pause_Home : public ButtonHook<pause_Home> {
public:
    void pausemain();
    void clicked() { pausemain(); }
};
