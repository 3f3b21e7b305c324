#pragma once
// Refreshes an ad element: while ads are not hidden, its first child is hidden for half a second every
// 6.5 seconds of game time.

#include "platform/engine/core/Component.h"
#include "platform/engine/tasks/Routine.h"

class SwapIcon : public engine::Component {
public:
    static constexpr float kShownSeconds = 6.0f;
    static constexpr float kHiddenSeconds = 0.5f;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    engine::Routine refresh();

private:
    void showFirstChild(bool shown);
};
