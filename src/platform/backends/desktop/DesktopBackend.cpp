#include "platform/backends/desktop/DesktopBackend.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/backends/desktop/ControllerMappings.h"
#include "platform/backends/desktop/GlHeaders.h"
#include "platform/backends/desktop/ScreenshotFolder.h"
#include "platform/backends/desktop/WindowIcon.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/input/Cursor.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/render/Screen.h"

namespace engine {

namespace {
bool isHeadlessDriver(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }
}  // namespace

DesktopBackend::DesktopBackend(DesktopOptions options, std::string contentDir, long long frames)
    : options_(std::move(options)), contentDir_(std::move(contentDir)), frames_(frames) {}

DesktopBackend::~DesktopBackend() {
    if (audio_ && Audio::output() == audio_.get()) Audio::setOutput(nullptr);
    audio_.reset();
    if (gl_ && window_) SDL_GL_MakeCurrent(window_, gl_);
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
    const bool driverAsked = asked && *asked;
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

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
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
        Log::normal("No window icon: icons/hicolor/64x64/apps/twinform.png is not installed beside the program");
    } else if (std::string why; !setWindowIcon(window_, icon, why)) {
        Log::error("No window icon: " + why);
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) return fail(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window_, gl_);

    textures_ = std::make_unique<GlTextureCache>();
    scene_ = std::make_unique<SceneRenderer>();
    ui_ = std::make_unique<UiRenderer>();
    std::string why;
    if (!scene_->init(*textures_, why) || !ui_->init(*textures_, why)) return fail("renderer: " + why);
    if (!ui_->hasFont()) Log::error(ui_->fontMessage());

    Controls::table().load();
    updateSize();
    applySettings();

    audio_ = std::make_unique<SdlAudioOutput>();
    if (audio_->open()) Audio::setOutput(audio_.get());

    const char* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::normal("Window " + std::to_string(drawW_) + "x" + std::to_string(drawH_) + " (" + driver + ", " +
                (gl ? gl : "unknown renderer") + ")");
    return openResult_ = true;
}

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
    int cap = options_.fpsCap ? *options_.fpsCap : Prefs::getInt(DesktopOptions::kFpsCapKey, 0);
    return std::clamp(cap, 0, DesktopOptions::kMaxFpsCap);
}

void DesktopBackend::applySettings() {
    bool vsync = options_.vsync ? *options_.vsync : Prefs::getInt(DesktopOptions::kVsyncKey, 1) != 0;
    // A screenshot run does not wait for a display's refresh.
    if (!options_.screenshot.empty()) vsync = false;
    int want = vsync ? 1 : 0;
    if (want != vsyncApplied_) {
        SDL_GL_SetSwapInterval(want);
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
}

void DesktopBackend::applyCursor() {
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
    if (int cap = fpsCap(); cap > 0 && !firstFrame_) {
        auto next = lastFrame_ + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / cap));
        if (next > clock::now()) std::this_thread::sleep_until(next);
    }
    auto now = clock::now();
    if (!firstFrame_) lastStep_ = std::chrono::duration<double>(now - lastFrame_).count();
    firstFrame_ = false;
    lastFrame_ = now;
    return lastStep_;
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
                case SDL_WINDOWEVENT_RESIZED: updateSize(); break;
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
    SDL_GL_MakeCurrent(window_, gl_);
    scene_->render(world, drawW_, drawH_);
    ui_->render(world, drawW_, drawH_, input_.mouseInside() && !input_.cursorLocked() && focused_);
}

Image DesktopBackend::readPixels() const {
    Image img;
    img.width = drawW_;
    img.height = drawH_;
    img.pixels.resize(static_cast<std::size_t>(drawW_) * drawH_ * 4);
    std::vector<std::uint8_t> raw(img.pixels.size());
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, drawW_, drawH_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const std::size_t row = static_cast<std::size_t>(drawW_) * 4;
    for (int y = 0; y < drawH_; ++y)
        std::copy_n(raw.data() + static_cast<std::size_t>(drawH_ - 1 - y) * row, row,
                    img.pixels.data() + static_cast<std::size_t>(y) * row);
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;  // the window is opaque
    return img;
}

void DesktopBackend::present(World& world) {
    renderFrame(world);
    ++presented_;
    if (!options_.screenshot.empty() && frames_ >= 0 && presented_ == std::max<long long>(frames_, 1)) {
        std::string why;
        std::vector<std::uint8_t> png = readPixels().encodePng(&why);
        std::ofstream out(options_.screenshot, std::ios::binary | std::ios::trunc);
        if (!png.empty() && out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (png.empty() || !out || !out.flush()) {
            screenshotFailed_ = true;
            Log::error("Cannot save the screenshot " + options_.screenshot + (why.empty() ? "" : ": " + why));
        } else {
            Log::normal("Screenshot saved: " + options_.screenshot);
        }
    }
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
    std::string why;
    std::vector<std::uint8_t> png = readPixels().encodePng(&why);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!png.empty() && out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (png.empty() || !out || !out.flush()) {
        Log::error("Cannot save the screenshot " + file.string() + (why.empty() ? "" : ": " + why) +
                   (ec ? " (" + ec.message() + ")" : ""));
        return {};
    }
    Log::normal("Screenshot saved: " + file.string());
    return file;
}

}  // namespace engine
