#pragma once
// The game on a desktop: an SDL2 window with an OpenGL 3.3 core context, the renderers for the 3D frame and
// the UI, keyboard, mouse and game controllers through the control table, sound through SDL's audio device, and links
// through the system's opener.
//
// Without a display, open() fails with noDisplay() set, so the program can say so and run headless. SDL's
// offscreen driver (SDL_VIDEODRIVER=offscreen) counts as a display when asked for by name: it renders for real
// without one (tests, screenshots on a server). The frame is measured in real time, capped by the frame-rate
// cap; a screenshot run steps 1/60 s per frame so its picture does not depend on the machine's speed.

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backends/desktop/DesktopInput.h"
#include "platform/backends/desktop/DesktopOptions.h"
#include "platform/backends/desktop/GlHeaders.h"
#include "platform/backends/desktop/GlTextureCache.h"
#include "platform/engine/input/Controls.h"
#include "platform/backends/desktop/SdlAudioOutput.h"
#include "platform/backends/desktop/SceneRenderer.h"
#include "platform/backends/desktop/SceneTarget.h"
#include "platform/backends/desktop/SystemLinkOpener.h"
#include "platform/backends/desktop/UiRenderer.h"
#include "platform/engine/app/Backend.h"
#include "platform/engine/image/Image.h"

namespace engine {

class DesktopBackend : public Backend {
public:
    // `frames` is the run's frame count (the screenshot is taken at the last one); -1 for none.
    DesktopBackend(DesktopOptions options, std::string contentDir, long long frames = -1);
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    const char* name() const override { return "desktop"; }
    // Opens once; later calls answer as the first did.
    bool open(std::string& error) override;
    bool noDisplay() const { return noDisplay_; }
    double nextFrameStep() override;
    bool pollEvents(World& world) override;
    void present(World& world) override;
    LinkOpener* linkOpener() override { return &links_; }

    // Draws the world into the back buffer without showing it. present() does this and swaps, unless the frame
    // would show the same picture as the one on screen: then it keeps that one and draws nothing.
    void renderFrame(World& world);
    // The back buffer's pixels as an image (top row first); call after renderFrame.
    Image readPixels() const;
    // Saves the back buffer into the screenshot folder (what F12 does), logging where; empty when it could not.
    std::filesystem::path saveScreenshotKeyPicture();
    // Saves the back buffer as a PNG file, logging the outcome (context follows a failure's reason).
    bool savePicture(const std::string& file, const std::string& context = "") const;
    // A screenshot run that could not write its file (the program then exits with an error).
    bool screenshotFailed() const { return screenshotFailed_; }

    int width() const { return drawW_; }
    int height() const { return drawH_; }
    SDL_Window* window() const { return window_; }
    DesktopInput& input() { return input_; }
    InputBindings& bindings() { return Controls::table(); }
    SdlAudioOutput& audio() { return *audio_; }
    SceneRenderer& sceneRenderer() { return *scene_; }
    UiRenderer& uiRenderer() { return *ui_; }
    bool vsyncOn() const { return vsyncApplied_ == 1; }
    int fpsCap() const;
    // The frame rate the loop keeps to when it has no cap of its own: vsync that does not block (measured
    // over the first frames), or a frame that needed no drawing. The display's refresh rate.
    int refreshRate() const { return refreshRate_; }
    bool vsyncFallback() const { return vsyncFallback_; }
    // The 3D frame's share of the window's resolution this frame (--render-scale, else the stored setting).
    float renderScale() const;
    // The size the 3D frame was last drawn at.
    int sceneWidth() const { return sceneW_; }
    int sceneHeight() const { return sceneH_; }
    // Frames present() drew and showed, and those it kept on screen because nothing changed.
    long long framesDrawn() const { return drawn_; }
    long long framesKept() const { return kept_; }
    // Real-time intervals between frames, in seconds (kept with --frame-stats).
    const std::vector<double>& frameIntervals() const { return intervals_; }
    // "Frame intervals over N frames: median ... p95 ... p99 ... max ... ms; K over twice the median".
    std::string frameStatsLine() const;

private:
    void updateSize();
    void applySettings();
    void applyCursor();
    // Gathers the frame (3D at the render scale, the UI at full size); its signature.
    std::uint64_t prepareFrame(World& world);
    void drawFrame();
    void watchVsync(double interval);

    DesktopOptions options_;
    std::string contentDir_;
    long long frames_;
    bool opened_ = false;
    bool openResult_ = false;
    std::string openError_;
    bool noDisplay_ = false;
    bool videoInited_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    int drawW_ = 1, drawH_ = 1;
    bool focused_ = true;
    bool relativeMode_ = false;
    int cursorShown_ = -1;
    int vsyncApplied_ = -1;
    int fullscreenApplied_ = -1;

    // GL objects go before the context does (see the destructor).
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<SceneTarget> target_;  // the 3D frame below full resolution
    std::unique_ptr<UiRenderer> ui_;
    DesktopInput input_{Controls::table()};
    std::unique_ptr<SdlAudioOutput> audio_;
    SystemLinkOpener links_;

    std::chrono::steady_clock::time_point lastFrame_{};
    bool firstFrame_ = true;
    double lastStep_ = 1.0 / 60.0;
    long long presented_ = 0;
    bool screenshotFailed_ = false;
    bool screenshotKey_ = false;

    int sceneW_ = 1, sceneH_ = 1;
    std::uint64_t shownSignature_ = 0;
    bool mustDraw_ = true;  // the window's picture was lost or is not ours yet
    bool lastKept_ = false;
    long long drawn_ = 0, kept_ = 0;
    int refreshRate_ = 60;
    bool vsyncFallback_ = false;
    std::vector<double> vsyncSamples_;
    std::vector<double> intervals_;
    const void* preparedScene_ = nullptr;  // the scene the model programs were last built for
};

}  // namespace engine
