#pragma once
// The player's graphics choices in the stored settings, which the desktop window follows while it runs:
// "Graphics.RenderScale" (the 3D frame's share of the window's resolution in percent, 50 to 100; 0 or absent:
// chosen from the window's size, so that the 3D frame is drawn at about 720 rows), "Graphics.Quality" (0 low,
// 1 medium, 2 high; absent: high) and "Graphics.UiScale" (the interface's size in percent, 100 to 200; absent:
// 100). The UI is always drawn at the window's full resolution.

namespace engine {

enum class GraphicsQuality { Low = 0, Medium = 1, High = 2 };

struct GraphicsSettings {
    static constexpr const char* kRenderScaleKey = "Graphics.RenderScale";
    static constexpr const char* kQualityKey = "Graphics.Quality";
    static constexpr const char* kUiScaleKey = "Graphics.UiScale";
    static constexpr float kMinRenderScale = 0.5f;
    static constexpr float kMaxRenderScale = 1.0f;
    static constexpr float kMinUiScale = 1.0f;
    static constexpr float kMaxUiScale = 2.0f;
    // The 3D frame's rows the automatic render scale aims at.
    static constexpr int kAutomaticRows = 720;

    // The automatic choice for a drawable `rows` pixels high: full up to 720 rows, then about 720 rows, never
    // under half.
    static float automaticRenderScale(int rows);
    // The stored choice for a drawable `rows` pixels high (automatic when absent or 0), within 0.5 to 1.
    static float renderScale(int rows);
    static GraphicsQuality quality();
    static float uiScale();
};

}  // namespace engine
