#pragma once
// The hook on the success screen's home button.

#include "game/scene/ButtonHook.h"

class Success_Home : public ButtonHook<Success_Home> {
public:
    void SuccessHome();
    void clicked() { SuccessHome(); }
};
