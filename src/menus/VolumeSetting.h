#pragma once
// A volume slider of the audio settings: shows its stored volume (master, effects, or music and ambience) each
// time it is shown, and stores and applies each new value the slider reports (bind the slider's value event to
// `setVolume`).

#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

enum class VolumeChannel { Master, Effects, Music };

class VolumeSetting : public engine::Component {
public:
    VolumeChannel channel = VolumeChannel::Master;
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::Text> valueText;  // optional: "80%"

    void onEnable() override;
    void setVolume(float volume);

    void visitFields(engine::FieldVisitor& v) override;

private:
    void showValue(float volume);
    const char* key() const;
    void apply(float volume) const;
};

TF_ENUM_NAMES(VolumeChannel, "Master", "Effects", "Music");
