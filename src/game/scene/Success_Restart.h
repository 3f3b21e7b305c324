#pragma once
// The hook on the success screen's restart button.

#include "game/scene/ButtonHook.h"

class Success_Restart : public ButtonHook<Success_Restart> {
public:
    void SuccessRestart();
    void clicked() { SuccessRestart(); }
};
