#pragma once
// The hook on the pause screen's restart button.

#include "game/scene/ButtonHook.h"

class pause_restart : public ButtonHook<pause_restart> {
public:
    void pauserestart();
    void clicked() { pauserestart(); }
};
