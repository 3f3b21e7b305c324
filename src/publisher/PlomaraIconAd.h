#pragma once
// An icon ad inside its object while it is shown, replaced every 8.5 seconds of game time (half a second
// without), when there is a facade.

#include "platform/engine/core/Component.h"
#include "platform/engine/tasks/Routine.h"

class PlomaraIconAd : public engine::Component {
public:
    int sceneIndex = 0;  // placement index

    static constexpr float kShownSeconds = 8.0f;
    static constexpr float kGapSeconds = 0.5f;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    engine::Routine DelayForAdIcon();

    void visitFields(engine::FieldVisitor& v) override;
};
