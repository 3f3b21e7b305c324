/*
 * Keeps a slider, a stored setting and the audio level in step for one channel. Showing the
 * component reads the stored value into the slider and the audio; a slider change goes through
 * setVolume, which stores, applies and displays it.
 */
#include "menus/VolumeSetting.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "menus/SettingsKeys.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/prefs/Prefs.h"

const char* VolumeSetting::key() const {
    switch (channel) {
        case VolumeChannel::Effects: return SettingsKeys::EffectsVolume;
        case VolumeChannel::Music: return SettingsKeys::MusicVolume;
        case VolumeChannel::Master: break;
    }
    // Master leaves the switch and takes this key.
    return SettingsKeys::Volume;
}

void VolumeSetting::apply(float volume) const {
    switch (channel) {
        case VolumeChannel::Effects: engine::Audio::setBusVolume(engine::AudioBus::Effects, volume); return;
        case VolumeChannel::Music: engine::Audio::setBusVolume(engine::AudioBus::Music, volume); return;
        case VolumeChannel::Master: engine::Audio::setVolume(volume); return;
    }
}

void VolumeSetting::onEnable() {
    float stored = engine::Prefs::getFloat(key(), 1.0f);
    // NaN is tested separately because clamp would let it through; it becomes full volume, while
    // 1.7 becomes 1.
    stored = std::isnan(stored) ? 1.0f : std::clamp(stored, 0.0f, 1.0f);
    // Set without notifying, so loading does not come back through setVolume and write the setting
    // again.
    slider->setValueWithoutNotify(stored);
    apply(stored);
    showValue(stored);
}

void VolumeSetting::setVolume(float volume) {
    if (std::isnan(volume)) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    engine::Prefs::setFloat(key(), volume);
    apply(volume);
    showValue(volume);
}

void VolumeSetting::showValue(float volume) {
    // Rounds to the nearest percent, a half going up: 0.125 gives 12.5 and shows "13%".
    if (valueText) valueText->setText(fmt::format("{}%", static_cast<int>(std::lround(volume * 100))));
}

void VolumeSetting::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("channel", channel);
    v.field("slider", slider);
    v.field("valueText", valueText);
}

TF_COMPONENT(VolumeSetting, [](auto& c) { c.method("setVolume", &VolumeSetting::setVolume); });
