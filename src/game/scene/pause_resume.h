#pragma once
// The hook on the pause screen's resume button.

#include "game/scene/ButtonHook.h"

class pause_resume : public ButtonHook<pause_resume> {
public:
    void pauseresume();
    void clicked() { pauseresume(); }
};
