#pragma once
// A mission does not run on behind another window: when the game's window loses the focus while a level is in
// play, the game scene's controller pauses it (the pause screen, time frozen), as its pause button would.

#include "platform/engine/core/Component.h"

class PauseOnFocusLoss : public engine::Component {
public:
    void start() override;
    void update() override;

private:
    unsigned seen_ = 0;
};
