#pragma once
// The hook on the fail screen's restart button.

#include "game/scene/ButtonHook.h"

class Fail_Restart : public ButtonHook<Fail_Restart> {
public:
    void FailRestart();
    void clicked() { FailRestart(); }
};
