#include "platform/backends/desktop/DesktopBackend.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/backends/desktop/ControllerMappings.h"
#include "platform/backends/desktop/FrameSignature.h"
#include "platform/backends/desktop/GlHeaders.h"
#include "platform/backends/desktop/ScreenshotFolder.h"
#include "platform/backends/desktop/WindowIcon.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/input/Cursor.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/render/GraphicsSettings.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace {
bool isHeadlessDriver(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }
}  // namespace

DesktopBackend::DesktopBackend(DesktopOptions options, std::string contentDir, long long frames)
    : options_(std::move(options)), contentDir_(std::move(contentDir)), frames_(frames) {
    // The measurement itself must not allocate in the frames it measures (about 18 minutes at 60 a second).
    if (options_.frameStats) intervals_.reserve(1 << 16);
}

DesktopBackend::~DesktopBackend() {
    if (audio_ && Audio::output() == audio_.get()) Audio::setOutput(nullptr);
    audio_.reset();
    if (gl_ && window_) SDL_GL_MakeCurrent(window_, gl_);
    target_.reset();
    ui_.reset();
    scene_.reset();
    textures_.reset();
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (videoInited_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    SDL_Quit();
}

bool DesktopBackend::open(std::string& error) {
    if (opened_) {
        error = openError_;
        return openResult_;
    }
    opened_ = true;
    auto fail = [&](std::string why) {
        openError_ = error = std::move(why);
        return openResult_ = false;
    };
    const char* asked = std::getenv("SDL_VIDEODRIVER");
#ifdef __EMSCRIPTEN__
    // The page's canvas is the display.
    const bool driverAsked = true;
    (void)asked;
#else
    const bool driverAsked = asked && *asked;
#endif
    if (!driverAsked) {
        auto set = [](const char* name) {
            const char* v = std::getenv(name);
            return v && *v;
        };
        // Asking a display server that is not there prints its own complaints; without an address for one,
        // there is none.
        if (!set("WAYLAND_DISPLAY") && !set("DISPLAY")) {
            noDisplay_ = true;
            return fail("no display found");
        }
        if (!set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // The desktop entry's StartupWMClass: the window's class on X11, its app id on Wayland.
    ::setenv("SDL_VIDEO_X11_WMCLASS", "twinform", 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", "twinform", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        noDisplay_ = true;
        return fail(std::string("no display (") + SDL_GetError() + ")");
    }
    videoInited_ = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL falls back on its offscreen driver when no display answers; only a driver asked for by name counts.
    if (driver == "dummy" || (isHeadlessDriver(driver) && !driverAsked)) {
        noDisplay_ = true;
        return fail("no display found");
    }
    // An offscreen window never gets the focus, and SDL drops gamepad events for unfocused programs.
    if (driver == "offscreen") SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::normal(std::string("Game controllers unavailable: ") + SDL_GetError());
    else
        addControllerMappings(Application::persistentDataPath());

#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Twinform", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
    if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    if (const std::filesystem::path icon = findWindowIcon(); icon.empty()) {
        // A build tree has the icon set only once twinform-icon-set has drawn it: nothing to report there.
        if (!runsFromBuildTree())
            Log::normal("No window icon: icons/hicolor/64x64/apps/twinform.png is not installed beside the program");
    } else if (std::string why; !setWindowIcon(window_, icon, why)) {
        Log::error("No window icon: " + why);
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) return fail(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window_, gl_);

    textures_ = std::make_unique<GlTextureCache>();
    scene_ = std::make_unique<SceneRenderer>();
    target_ = std::make_unique<SceneTarget>();
    ui_ = std::make_unique<UiRenderer>();
    std::string why;
    if (!scene_->init(*textures_, why) || !ui_->init(*textures_, why)) return fail("renderer: " + why);
    if (!ui_->hasFont()) Log::error(ui_->fontMessage());

    Controls::table().load();
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 && mode.refresh_rate > 0)
        refreshRate_ = std::clamp(mode.refresh_rate, 24, DesktopOptions::kMaxFpsCap);
    updateSize();
    applySettings();

    audio_ = std::make_unique<SdlAudioOutput>();
    if (audio_->open()) Audio::setOutput(audio_.get());

    const char* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::normal("Window " + std::to_string(drawW_) + "x" + std::to_string(drawH_) + " (" + driver + ", " +
                (gl ? gl : "unknown renderer") + ")");
    return openResult_ = true;
}

// On a high-density display the two sizes differ: a window of 800x600 may have 1600x1200 pixels to
// draw. The input gets both, while the screen and renderers use pixels. The floor of 1 keeps a
// size of zero out of later arithmetic.
void DesktopBackend::updateSize() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    drawW_ = std::max(1, drawW_);
    drawH_ = std::max(1, drawH_);
    input_.setWindow(window_, drawW_, drawH_, ww, wh);
    Screen::setSize(drawW_, drawH_);
}

int DesktopBackend::fpsCap() const {
    // An option given for the run wins over the stored setting; a negative cap becomes 0, which
    // means no cap.
    int cap = options_.fpsCap ? *options_.fpsCap : Prefs::getInt(DesktopOptions::kFpsCapKey, 0);
    return std::clamp(cap, 0, DesktopOptions::kMaxFpsCap);
}

void DesktopBackend::applySettings() {
    bool vsync = options_.vsync ? *options_.vsync : Prefs::getInt(DesktopOptions::kVsyncKey, 1) != 0;
    // A screenshot run does not wait for a display's refresh.
    if (!options_.screenshot.empty()) vsync = false;
    int want = vsync ? 1 : 0;
#ifdef __EMSCRIPTEN__
    // The browser paces the frames itself (its animation callback, once per display refresh).
    want = vsyncApplied_;
#endif
    if (want != vsyncApplied_) {
        // A driver that cannot wait for the refresh would let the loop run flat out: keep to the refresh rate.
        const bool failed = SDL_GL_SetSwapInterval(want) != 0;
        vsyncFallback_ = want == 1 && failed;
        vsyncSamples_.clear();
        vsyncApplied_ = want;
    }
    // --fullscreen holds for the run; a screenshot keeps the window's size so the same command gives the same picture.
    if (options_.screenshot.empty()) {
        static const std::string key = DesktopOptions::kFullscreenKey;  // read every frame: no allocation
        const int full = options_.fullscreen || Prefs::getInt(key, 0) != 0 ? 1 : 0;
        if (full != fullscreenApplied_) {
            if (fullscreenApplied_ != -1 || full == 1)
                SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            fullscreenApplied_ = full;
            updateSize();
        }
    }
    static const std::string master = DesktopOptions::kVolumeKey, effects = DesktopOptions::kEffectsVolumeKey,
                             music = DesktopOptions::kMusicVolumeKey;
    Audio::setVolume(Prefs::getFloat(master, 1.0f));
    Audio::setBusVolume(AudioBus::Effects, Prefs::getFloat(effects, 1.0f));
    Audio::setBusVolume(AudioBus::Music, Prefs::getFloat(music, 1.0f));
    SceneRenderer::Quality q;
    switch (GraphicsSettings::quality()) {
        case GraphicsQuality::Low: q = {false, false, 0.6f}; break;
        case GraphicsQuality::Medium: q = {true, true, 0.75f}; break;
        case GraphicsQuality::High: break;
    }
    scene_->setQuality(q);
    Canvas::setUiScale(GraphicsSettings::uiScale());
}

float DesktopBackend::renderScale() const {
    if (options_.renderScale)
        return std::clamp(*options_.renderScale, GraphicsSettings::kMinRenderScale, GraphicsSettings::kMaxRenderScale);
    return GraphicsSettings::renderScale(drawH_);
}

void DesktopBackend::applyCursor() {
    // The lock holds only with the focus, so the mouse is free once the player switches to another
    // window, and returns with the focus.
    const bool locked = Cursor::lockState() == CursorLockMode::Locked && focused_;
    input_.setCursorLocked(locked);
    if (locked != relativeMode_) {
        // The offscreen driver has no mouse to capture; the input still treats the cursor as locked.
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
        relativeMode_ = locked;
    }
    SDL_SetWindowGrab(window_, Cursor::lockState() == CursorLockMode::Confined && focused_ ? SDL_TRUE : SDL_FALSE);
    int shown = Cursor::visible() && !locked ? 1 : 0;
    if (shown != cursorShown_) {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        cursorShown_ = shown;
    }
}

double DesktopBackend::nextFrameStep() {
    if (!options_.screenshot.empty()) return 1.0 / 60.0;
    using clock = std::chrono::steady_clock;
#ifdef __EMSCRIPTEN__
    // A page must never block: the browser paces the frames, and a cap is not kept by sleeping there.
    int cap = 0;
#else
    int cap = fpsCap();
    // Without a cap of its own the loop waits for the display, unless the wait does not happen: vsync that
    // does not block, or a frame kept on screen without drawing (nothing to swap, so nothing to wait for).
    if (cap == 0 && ((vsyncApplied_ == 1 && vsyncFallback_) || lastKept_)) cap = refreshRate_;
#endif
    if (cap > 0 && !firstFrame_) {
        auto next = lastFrame_ + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / cap));
        if (next > clock::now()) std::this_thread::sleep_until(next);
    }
    auto now = clock::now();
    if (!firstFrame_) {
        lastStep_ = std::chrono::duration<double>(now - lastFrame_).count();
        if (options_.frameStats) intervals_.push_back(lastStep_);
        if (!lastKept_) watchVsync(lastStep_);
    }
    firstFrame_ = false;
    lastFrame_ = now;
    return lastStep_;
}

void DesktopBackend::watchVsync(double interval) {
    if (vsyncApplied_ != 1 || vsyncFallback_ || fpsCap() > 0) return;
    // Frames that come faster than the display refreshes were not held back by it.
    constexpr std::size_t kSamples = 30;
    vsyncSamples_.push_back(interval);
    if (vsyncSamples_.size() < kSamples) return;
    std::nth_element(vsyncSamples_.begin(), vsyncSamples_.begin() + kSamples / 2, vsyncSamples_.end());
    const double median = vsyncSamples_[kSamples / 2];
    vsyncSamples_.clear();
    if (median < 0.75 / refreshRate_) {
        vsyncFallback_ = true;
        Log::normal("Vsync does not hold frames back here (median frame " + std::to_string(median * 1e3) +
                    " ms): keeping to " + std::to_string(refreshRate_) + " frames a second");
    }
}

std::string DesktopBackend::frameStatsLine() const {
    std::vector<double> v = intervals_;
    if (v.empty()) return "Frame intervals: none measured";
    std::sort(v.begin(), v.end());
    auto rank = [&](double p) {  // nearest rank
        std::size_t i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
        return v[std::clamp<std::size_t>(i, 1, v.size()) - 1] * 1e3;
    };
    const double median = rank(0.5);
    const auto over = std::count_if(v.begin(), v.end(), [&](double x) { return x * 1e3 > 2 * median; });
    char line[256];
    std::snprintf(line, sizeof line,
                  "Frame intervals over %zu frames: median %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms; %ld over "
                  "twice the median",
                  v.size(), median, rank(0.95), rank(0.99), v.back() * 1e3, static_cast<long>(over));
    std::string out = line;
    // Where the longest ones were (frame 2 is the first with an interval), to find what made them.
    std::vector<std::size_t> order(intervals_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const std::size_t shown = std::min<std::size_t>(5, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                      [&](std::size_t a, std::size_t b) { return intervals_[a] > intervals_[b]; });
    out += "; longest at frames";
    for (std::size_t i = 0; i < shown; ++i) {
        std::snprintf(line, sizeof line, "%s %zu (%.1f ms)", i ? "," : "", order[i] + 2, intervals_[order[i]] * 1e3);
        out += line;
    }
    return out;
}

bool DesktopBackend::pollEvents(World&) {
    applySettings();
    applyCursor();
    links_.reapFinished();
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            keepRunning = false;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: keepRunning = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    Application::noteFocusLost();
                    input_.releaseAll();
                    applyCursor();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    applyCursor();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    updateSize();
                    mustDraw_ = true;
                    break;
                // The window system may have dropped what was on screen.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: mustDraw_ = true; break;
                default: break;
            }
        }
        // The screenshot key saves the next frame drawn; the game sees the key as well.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) screenshotKey_ = true;
        input_.handle(e);
    }
    // The engine's screen may have been put back to its default (a new set of systems): keep it the window's.
    updateSize();
    input_.finishFrame(lastStep_);
    return keepRunning;
}

void DesktopBackend::renderFrame(World& world) {
    prepareFrame(world);
    drawFrame();
}

std::uint64_t DesktopBackend::prepareFrame(World& world) {
    SDL_GL_MakeCurrent(window_, gl_);
    // A new scene's model programs are built before its first frame is drawn, not in the middle of one.
    if (world.activeScene() != preparedScene_) {
        preparedScene_ = world.activeScene();
        if (preparedScene_) scene_->precompile(world);
    }
    const float scale = renderScale();
    sceneW_ = std::max(1, static_cast<int>(std::lround(drawW_ * scale)));
    sceneH_ = std::max(1, static_cast<int>(std::lround(drawH_ * scale)));
    if ((sceneW_ != drawW_ || sceneH_ != drawH_) && !target_->ensure(sceneW_, sceneH_)) {
        sceneW_ = drawW_;
        sceneH_ = drawH_;
    }
    scene_->prepare(world, sceneW_, sceneH_);
    ui_->prepare(world, drawW_, drawH_, input_.mouseInside() && !input_.cursorLocked() && focused_);
    FrameSignature sig;
    sig.value(scene_->signature());
    sig.value(ui_->signature());
    sig.value(drawW_);
    sig.value(drawH_);
    sig.value(sceneW_);
    sig.value(sceneH_);
    return sig.value();
}

void DesktopBackend::drawFrame() {
    if (sceneW_ == drawW_ && sceneH_ == drawH_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        scene_->draw();
    } else {
        // The 3D frame at its own resolution, stretched over the window; the UI then goes on at full size.
        target_->bind();
        scene_->draw();
        target_->stretchOnto(drawW_, drawH_);
    }
    ui_->draw();
}

Image DesktopBackend::readPixels() const {
    Image img;
    img.width = drawW_;
    img.height = drawH_;
    img.pixels.resize(static_cast<std::size_t>(drawW_) * drawH_ * 4);
    std::vector<std::uint8_t> raw(img.pixels.size());
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The frame is still in the back buffer, whose contents are undefined after a swap, so reading
    // must come before it.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, drawW_, drawH_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const std::size_t row = static_cast<std::size_t>(drawW_) * 4;
    // OpenGL delivers the bottom row first: with a height of 3, image row 0 is copied from raw row
    // 2.
    for (int y = 0; y < drawH_; ++y)
        std::copy_n(raw.data() + static_cast<std::size_t>(drawH_ - 1 - y) * row, row,
                    img.pixels.data() + static_cast<std::size_t>(y) * row);
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;  // the window is opaque
    return img;
}

void DesktopBackend::present(World& world) {
    const std::uint64_t signature = prepareFrame(world);
    ++presented_;
    const bool shot = !options_.screenshot.empty() && frames_ >= 0 && presented_ == std::max<long long>(frames_, 1);
    // The same picture as the one on screen: keep that one (a screenshot run, or a screenshot key waiting to be
    // served, draws the frame).
    if (!mustDraw_ && !screenshotKey_ && options_.screenshot.empty() && signature == shownSignature_) {
        lastKept_ = true;
        ++kept_;
        return;
    }
    drawFrame();
    lastKept_ = false;
    mustDraw_ = false;
    shownSignature_ = signature;
    ++drawn_;
    if (shot && !savePicture(options_.screenshot)) screenshotFailed_ = true;
    if (screenshotKey_) {
        screenshotKey_ = false;
        saveScreenshotKeyPicture();
    }
    SDL_GL_SwapWindow(window_);
}

std::filesystem::path DesktopBackend::saveScreenshotKeyPicture() {
    const std::filesystem::path folder = ScreenshotFolder::ofThisProcess().folder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::filesystem::path file = ScreenshotFolder::nextFile(folder, local);
    if (!savePicture(file.string(), ec ? " (" + ec.message() + ")" : "")) return {};
    return file;
}

bool DesktopBackend::savePicture(const std::string& file, const std::string& context) const {
    std::string why;
    std::vector<std::uint8_t> png = readPixels().encodePng(&why);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!png.empty() && out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (png.empty() || !out || !out.flush()) {
        Log::error("Cannot save the screenshot " + file + (why.empty() ? "" : ": " + why) + context);
        return false;
    }
    Log::normal("Screenshot saved: " + file);
    return true;
}

}  // namespace engine
