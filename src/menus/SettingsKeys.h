#pragma once
// The player's settings in the stored settings. The desktop window follows the display keys and the volume
// while it runs (see the desktop backend's options); the frame-time display follows its own switch.

namespace SettingsKeys {

inline constexpr const char* Volume = "Audio.Volume";            // float 0 to 1, absent: 1 (the master volume)
inline constexpr const char* EffectsVolume = "Audio.Effects";    // float 0 to 1, absent: 1
inline constexpr const char* MusicVolume = "Audio.Music";        // float 0 to 1 (music and ambience), absent: 1
inline constexpr const char* Fullscreen = "Display.Fullscreen";  // int 1/0, absent: windowed
inline constexpr const char* VSync = "Display.VSync";            // int 1/0, absent: on
inline constexpr const char* FpsCap = "Display.FpsCap";          // int frames a second, 0 or absent: none
inline constexpr const char* ShowFrameTime = "Display.ShowFrameTime";  // int 1/0, absent: hidden
// A control's keys and gamepad buttons are stored by the control table under "Controls.<control>" and
// "Gamepad.<control>" (InputBindings::kPrefsPrefix, kPadPrefsPrefix).
// The look (Settings → Controls); the desktop input and the robot's camera read them every frame.
inline constexpr const char* AimSensitivity = "Aim.Sensitivity";  // int percent of the default, absent: 100
inline constexpr const char* AimInvertY = "Aim.InvertY";          // int 1/0, absent: off
inline constexpr const char* AimFieldOfView = "Aim.FieldOfView";  // int degrees, absent: the scene's 55
// The consent screen's tick: personalised ads (1) or not (0); absent: not. "ConsentAd" beside it says whether
// the consent screen was answered at all.
inline constexpr const char* AdsPersonalised = "Ads.Personalised";
// The Graphics panel's (see engine::GraphicsSettings, which the window follows).
inline constexpr const char* RenderScale = "Graphics.RenderScale";  // int percent 50 to 100, 0 or absent: automatic
inline constexpr const char* Quality = "Graphics.Quality";          // int 0 low, 1 medium, 2 high; absent: high
inline constexpr const char* UiScale = "Graphics.UiScale";          // int percent 100 to 200, absent: 100

}  // namespace SettingsKeys
