#pragma once
// The player's settings in the stored settings. The desktop window follows the display keys and the volume
// while it runs (see the desktop backend's options); the frame-time display follows its own switch.

namespace SettingsKeys {

inline constexpr const char* Volume = "Audio.Volume";            // float 0 to 1, absent: 1
inline constexpr const char* Fullscreen = "Display.Fullscreen";  // int 1/0, absent: windowed
inline constexpr const char* VSync = "Display.VSync";            // int 1/0, absent: on
inline constexpr const char* FpsCap = "Display.FpsCap";          // int frames a second, 0 or absent: none
inline constexpr const char* ShowFrameTime = "Display.ShowFrameTime";  // int 1/0, absent: hidden
// The consent screen's tick: personalised ads (1) or not (0); absent: not. "ConsentAd" beside it says whether
// the consent screen was answered at all.
inline constexpr const char* AdsPersonalised = "Ads.Personalised";

}  // namespace SettingsKeys
