#pragma once
// The settings panel's volume slider: shows the stored master volume each time it is shown and stores each new
// value the slider reports (bind the slider's value event to `setVolume`).

#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

class VolumeSetting : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::Text> valueText;  // optional: "80%"

    void onEnable() override;
    void setVolume(float volume);

    void visitFields(engine::FieldVisitor& v) override;

private:
    void showValue(float volume);
};
