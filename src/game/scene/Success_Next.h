#pragma once
// The hook on the success screen's next-level button.

#include "game/scene/ButtonHook.h"

class Success_Next : public ButtonHook<Success_Next> {
public:
    void SuccessNext();
    void clicked() { SuccessNext(); }
};
