#pragma once
// The window's command-line options. Vsync and the frame-rate cap given here win for the run; without them
// the stored settings apply ("Display.VSync" 1/0, default on; "Display.FpsCap", 0 or absent for none;
// "Display.Fullscreen" 1/0, default windowed), which the settings panel writes and the window follows while it
// runs. The master volume follows "Audio.Volume" (0 to 1, default 1) the same way.

#include <optional>
#include <string>

namespace engine {

struct DesktopOptions {
    static constexpr const char* kVsyncKey = "Display.VSync";
    static constexpr const char* kFpsCapKey = "Display.FpsCap";
    static constexpr const char* kFullscreenKey = "Display.Fullscreen";
    static constexpr const char* kVolumeKey = "Audio.Volume";
    static constexpr const char* kEffectsVolumeKey = "Audio.Effects";
    static constexpr const char* kMusicVolumeKey = "Audio.Music";
    static constexpr int kMaxFpsCap = 1000;

    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;  // --window was given
    std::optional<bool> vsync;
    std::optional<int> fpsCap;
    std::string screenshot;  // with a frame count: save the last frame there as PNG
    std::optional<float> renderScale;  // the 3D frame's share of the window's resolution, 0.5 to 1
    bool frameStats = false;           // print the frame intervals' median, p95, p99 and max at the end

    enum class Parse { NotMine, Taken, Error };
    // Reads the option at argv[i] (and its value, moving i past it) when it is one of the window's.
    static Parse parseArgument(DesktopOptions& o, int& i, int argc, const char* const* argv, std::string& error);
    // Lines for the program's help text.
    static const char* usageLines();
};

}  // namespace engine
