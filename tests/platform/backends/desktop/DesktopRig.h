#pragma once
// A desktop backend on SDL's offscreen driver (real OpenGL rendering without a display) with the standard
// systems and the desktop test content, for tests that check the pixels the game draws and the input it gets.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"

namespace desktoptest {

inline const std::string kContent = std::string(TWINFORM_FIXTURES_DIR) + "/desktop";

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

// Runs without a display and without a sound card, as CI does.
inline void useOffscreenDrivers() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

class DesktopRig {
public:
    explicit DesktopRig(const std::string& scene, int width = 640, int height = 360, bool freshPrefs = true) {
        useOffscreenDrivers();
        if (freshPrefs) engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
        world.makeCurrent();
        engine::DesktopOptions o;
        o.width = width;
        o.height = height;
        o.vsync = false;
        backend = std::make_unique<engine::DesktopBackend>(o, kContent);
        std::string error;
        opened = backend->open(error);
        EXPECT_TRUE(opened) << error;
        systems = engine::installStandardSystems(world);
        // Installing the systems puts the screen back to its default size; the window's frames set it again.
        engine::Screen::setSize(backend->width(), backend->height());
        engine::ContentLoader loader(kContent);
        EXPECT_TRUE(loader.installBuildList(world, error)) << error;
        if (!scene.empty()) {
            int index = world.buildList().indexOf(scene);
            EXPECT_GE(index, 0) << scene;
            EXPECT_TRUE(world.loadNow(index)) << world.lastLoadError();
        }
    }
    // Another content folder (the game's own), nothing loaded yet: a test stores the settings a scene reads,
    // then loads it. The folder's build list keeps its loader, so later scenes load from it too.
    struct Content {
        std::string dir;
    };
    explicit DesktopRig(const Content& content, int width = 640, int height = 360) {
        useOffscreenDrivers();
        engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
        world.makeCurrent();
        engine::DesktopOptions o;
        o.width = width;
        o.height = height;
        o.vsync = false;
        backend = std::make_unique<engine::DesktopBackend>(o, content.dir);
        std::string error;
        opened = backend->open(error);
        EXPECT_TRUE(opened) << error;
        systems = engine::installStandardSystems(world);
        engine::Screen::setSize(backend->width(), backend->height());
        EXPECT_TRUE(engine::installBuildList(world, content.dir, error)) << error;
    }
    ~DesktopRig() {
        systems.reset();
        backend.reset();
    }

    // Whole frames as the game runs them: events, the world's frame, drawing.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            backend->pollEvents(world);
            world.tick(1.0 / 60.0);
            backend->renderFrame(world);
        }
        shot = backend->readPixels();
    }

    // Loads a scene of the build list by name (its first frame runs with the next frames()).
    bool load(const std::string& scene) {
        int index = world.buildList().indexOf(scene);
        EXPECT_GE(index, 0) << scene;
        bool ok = index >= 0 && world.loadNow(index);
        EXPECT_TRUE(ok) << world.lastLoadError();
        return ok;
    }
    // A press and release on a screen point, each with a frame of its own, as a player's click arrives.
    void click(engine::Vec2 screen) {
        mouseMove(screen);
        mouseButton(screen, true);
        frames();
        mouseButton(screen, false);
        frames();
    }

    // A pixel of the last frame, screen coordinates (lower-left origin, y up).
    Rgb at(float x, float y) const {
        int ix = static_cast<int>(x), iy = shot.height - 1 - static_cast<int>(y);
        if (ix < 0 || iy < 0 || ix >= shot.width || iy >= shot.height) return {};
        const std::uint8_t* p = shot.pixel(ix, iy);
        return {p[0], p[1], p[2]};
    }
    Rgb at(engine::Vec2 p) const { return at(p.x, p.y); }

    // Shown or hidden; a path from the scene's root ("/Canvas/Panel").
    engine::GameObject* object(const std::string& path) const {
        engine::GameObject* g = world.activeScene()->findPath(path.substr(path[0] == '/' ? 1 : 0));
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    engine::Rect rectOf(const std::string& path) const {
        return object(path)->getComponent<engine::RectTransform>()->screenRect();
    }

    // An SDL event as the window would deliver it (window coordinates: top-left origin).
    void push(SDL_Event e) { SDL_PushEvent(&e); }
    void mouseMove(engine::Vec2 screen) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(backend->window());
        e.motion.x = static_cast<int>(screen.x);
        e.motion.y = backend->height() - 1 - static_cast<int>(screen.y);
        push(e);
    }
    void mouseButton(engine::Vec2 screen, bool down, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(backend->window());
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(screen.x);
        e.button.y = backend->height() - 1 - static_cast<int>(screen.y);
        push(e);
    }
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(backend->window());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        push(e);
    }
    void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(backend->window());
        e.window.event = static_cast<Uint8>(id);
        push(e);
    }

    engine::World world;
    std::unique_ptr<engine::DesktopBackend> backend;
    std::unique_ptr<engine::StandardSystems> systems;
    engine::Image shot;
    bool opened = false;
};

inline bool reddish(Rgb c) { return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b; }
inline bool greenish(Rgb c) { return c.g > 100 && c.g > c.r + 40 && c.g > c.b + 40; }

// A colour of the scene as the frame holds it (8 bits a channel), and one drawn with its alpha over another.
inline Rgb rgbOf(engine::Color c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}
inline Rgb over(engine::Color top, Rgb under) {
    auto mix = [&](float v, int u) { return static_cast<int>(std::lround(v * 255 * top.a + u * (1 - top.a))); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b)};
}
// Each channel within tol of the other's.
inline bool closeTo(Rgb a, Rgb b, int tol = 12) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
inline std::ostream& operator<<(std::ostream& o, Rgb c) { return o << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }

}  // namespace desktoptest
