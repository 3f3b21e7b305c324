/*
 * Keeps the slider, the stored setting, the engine's volume and the percentage label in step:
 * enabling reads the setting into the other three, and a slider change writes it back.
 */
#include "menus/VolumeSetting.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "menus/SettingsKeys.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/prefs/Prefs.h"

void VolumeSetting::onEnable() {
    const float stored = std::clamp(engine::Prefs::getFloat(SettingsKeys::Volume, 1.0f), 0.0f, 1.0f);
    // Filling the slider must not report a change, which would store the value again.
    slider->setValueWithoutNotify(stored);
    engine::Audio::setVolume(stored);
    showValue(stored);
}

void VolumeSetting::setVolume(float volume) {
    // Clamping would let NaN through, since its comparisons are false.
    if (std::isnan(volume)) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    engine::Prefs::setFloat(SettingsKeys::Volume, volume);
    engine::Audio::setVolume(volume);
    showValue(volume);
}

void VolumeSetting::showValue(float volume) {
    // Rounds to the nearest whole percent: 0.456 shows as 46%.
    if (valueText) valueText->setText(fmt::format("{}%", static_cast<int>(std::lround(volume * 100))));
}

void VolumeSetting::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("slider", slider);
    v.field("valueText", valueText);
}

TF_COMPONENT(VolumeSetting, [](auto& c) { c.method("setVolume", &VolumeSetting::setVolume); });
