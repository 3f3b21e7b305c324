#pragma once
// The hook on the fail screen's home button.

#include "game/scene/ButtonHook.h"

class Fail_Home : public ButtonHook<Fail_Home> {
public:
    void FailHome();
    void clicked() { FailHome(); }
};
