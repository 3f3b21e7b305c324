#pragma once
// A native-ad panel: its close button appears 5 seconds of game time after the panel opens, and the opening
// is reported as the analytics event "NativeAd_OnScene<build index>".

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/tasks/Routine.h"

class NativePanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> Cross;  // the panel's close button

    static constexpr float kCrossDelaySeconds = 5.0f;

    void onEnable() override;
    void onDisable() override;
    engine::Routine revealCross();

    void visitFields(engine::FieldVisitor& v) override;
};
