/*
 * Turns stored whole percentages and a quality index into values held within their allowed ranges,
 * asking Prefs on each call and keeping only the key strings between calls.
 */
#include "platform/engine/render/GraphicsSettings.h"

#include <algorithm>
#include <string>

#include "platform/engine/prefs/Prefs.h"

namespace engine {

float GraphicsSettings::automaticRenderScale(int rows) {
    if (rows <= kAutomaticRows) return kMaxRenderScale;
    // 1440 rows give 720 / 1440 = 0.5; 2160 rows would give 0.33 and are raised to 0.5, so 1080
    // rows are drawn.
    return std::clamp(static_cast<float>(kAutomaticRows) / static_cast<float>(rows), kMinRenderScale, kMaxRenderScale);
}

float GraphicsSettings::renderScale(int rows) {
    static const std::string key = kRenderScaleKey;  // read every frame: no allocation
    const int percent = Prefs::getInt(key, 0);
    // Negative values count as automatic too, whereas a stored 30 is raised to 0.5.
    if (percent <= 0) return automaticRenderScale(rows);
    return std::clamp(static_cast<float>(percent) / 100.0f, kMinRenderScale, kMaxRenderScale);
}

GraphicsQuality GraphicsSettings::quality() {
    static const std::string key = kQualityKey;
    // Clamping before the cast keeps the result a declared enumerator: a stored 7 becomes High.
    return static_cast<GraphicsQuality>(std::clamp(Prefs::getInt(key, 2), 0, 2));
}

float GraphicsSettings::uiScale() {
    static const std::string key = kUiScaleKey;
    const int percent = Prefs::getInt(key, 100);
    return std::clamp(static_cast<float>(percent) / 100.0f, kMinUiScale, kMaxUiScale);
}

}  // namespace engine
