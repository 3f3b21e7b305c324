#include "app/browser/PageLoop.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "app/browser/PageStorage.h"
#include "app/RenderBenchScene.h"
#include "app/replay/WorldHash.h"
#include "platform/backends/desktop/GlHeaders.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/kits/character/CharacterHealth.h"
#include "game/missions/MissionHandler.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/world/World.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/engine/log/Log.h"

namespace app::browser {

namespace {

// The page's benchmark (page.js sets Module.twinformBench to a frame count): level 10 as BM_RenderFrame sets it
// up (briefing closed, the zombies gathered in view, two seconds of play), then each frame timed (world step and
// drawing) with the GPU's work finished inside the timing.
struct Bench {
    int frames = 0;  // 0: no benchmark
    int frame = 0;
    std::vector<double> ms;
    std::vector<double> submitMs;  // of each frame: the game's frame (its GL calls handed to the browser)
    std::string result;
};

struct Page {
    GameApp* game = nullptr;
    std::unique_ptr<engine::DesktopBackend> backend;
    Bench bench;
};

// Lives as long as the page: the frames reach it from the browser's callbacks.
Page& page() {
    static Page* p = new Page();
    return *p;
}

void benchStep(Page& p) {
    Bench& b = p.bench;
    engine::World& world = p.game->world();
    ++b.frame;
    if (b.frame == 2) {
        if (engine::Scene* scene = world.activeScene())
            if (engine::GameObject* close = scene->findPath("/Canvas/MissionPanel/Box/CloseButton"))
                engine::InputSystem::tap(*close);
    } else if (b.frame == 3) {
        RenderBenchScene::gatherInView(world);
    }
}

void frame(void*) {
    Page& p = page();
    Bench& b = p.bench;
    const bool timing = b.frames > 0 && b.frame > 123 && static_cast<int>(b.ms.size()) < b.frames;
    const double start = emscripten_get_now();
    const bool going = p.game->frame();
    if (timing) {
        const double submitted = emscripten_get_now();
        // WebGL's finish does not wait for the GPU process; reading a pixel back does.
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        b.ms.push_back(emscripten_get_now() - start);
        b.submitMs.push_back(submitted - start);
        if (static_cast<int>(b.ms.size()) == b.frames) {
            std::vector<double> sorted = b.ms;
            std::sort(sorted.begin(), sorted.end());
            double sum = 0;
            for (double v : sorted) sum += v;
            std::vector<double> submit = b.submitMs;
            std::sort(submit.begin(), submit.end());
            char text[260];
            std::snprintf(text, sizeof text,
                          "{\"frames\":%d,\"median_ms\":%.3f,\"p95_ms\":%.3f,\"mean_ms\":%.3f,\"max_ms\":%.3f,"
                          "\"submit_median_ms\":%.3f,\"width\":%d,\"height\":%d}",
                          b.frames, sorted[sorted.size() / 2], sorted[(sorted.size() * 95) / 100], sum / sorted.size(),
                          sorted.back(), submit[submit.size() / 2], engine::Screen::width(), engine::Screen::height());
            b.result = text;
        }
    }
    if (b.frames > 0) benchStep(p);
    if (going) return;
    const int rc = p.game->end();
    emscripten_cancel_main_loop();
    PageStorage::syncNow();
    engine::Log::normal("The game ended (" + std::to_string(rc) + ")");
    // The page shows that the game is over; a tab has no process to end.
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, rc);
}

}  // namespace

// What the page's own tests read of the game (as the driver's queries do), and a stored number they set: the
// scene, a stored number, the zombies killed in this level, the frames run, where an element, the nearest
// zombie and the robot are, and the world hash.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* twinform_scene() {
    static std::string name;
    const engine::Scene* scene = page().game ? page().game->world().activeScene() : nullptr;
    name = scene ? scene->name() : std::string();
    return name.c_str();
}
EMSCRIPTEN_KEEPALIVE int twinform_pref_int(const char* key) { return engine::Prefs::getInt(key, -1); }
EMSCRIPTEN_KEEPALIVE void twinform_set_pref_int(const char* key, int value) { engine::Prefs::setInt(key, value); }
EMSCRIPTEN_KEEPALIVE int twinform_button(const char* name) { return engine::VirtualButtons::getButton(name) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int twinform_kills() { return MissionHandler::robotCount; }
EMSCRIPTEN_KEEPALIVE double twinform_frames() {
    return page().game ? static_cast<double>(page().game->framesRun()) : 0.0;
}
// Where a UI element is on the page, for a test to point at it: "x y width height" in CSS pixels from the
// top left, and whether it is shown; "" when there is no such element.
EMSCRIPTEN_KEEPALIVE const char* twinform_rect(const char* path) {
    static std::string text;
    text.clear();
    engine::GameObject* go = page().game ? page().game->world().find(path) : nullptr;
    auto* rect = go ? go->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return text.c_str();
    const engine::Rect r = rect->screenRect();
    const double ratio = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
    const double top = engine::Screen::height() - (r.y + r.height);
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.1f %.1f %.1f %.1f %d", r.x / ratio, top / ratio, r.width / ratio,
                  r.height / ratio, go->activeInHierarchy() ? 1 : 0);
    text = buf;
    return text.c_str();
}
// The zombie a player would aim at: the nearest one standing in plain sight of the robot's camera (else the
// nearest standing). "x y front size clear distance": the middle of its body on the page in CSS pixels from
// the top left, whether it is in front of the camera, its body's height on the page, whether nothing stands
// between the camera and it, and its distance; "" when none stands.
EMSCRIPTEN_KEEPALIVE const char* twinform_target() {
    static std::string text;
    text.clear();
    if (!page().game) return text.c_str();
    engine::World& world = page().game->world();
    engine::GameObject* robot = world.find("/Robot");
    engine::GameObject* eye = world.find("/Robot/RobotCamera");
    auto* cam = eye ? eye->getComponent<engine::Camera>() : nullptr;
    if (!robot || !cam) return text.c_str();
    struct Seen {
        engine::GameObject* zombie = nullptr;
        engine::Vec3 lo, hi;
        float distance = std::numeric_limits<float>::max();
        bool clear = false;
    } best;
    const engine::Vec3 from = eye->transform().position();
    for (engine::GameObject* z : world.findAllWithTag("Enemy")) {
        auto* h = z->getComponent<kits::CharacterHealth>();
        auto* body = z->getComponent<engine::Collider>();
        if (!h || !body || h->dead || h->health <= 0 || !z->activeInHierarchy()) continue;
        Seen s;
        s.zombie = z;
        body->bounds(s.lo, s.hi);
        const engine::Vec3 to = (s.lo + s.hi) * 0.5f - from;
        s.distance = to.length();
        for (const auto& hit : engine::Physics::raycastAll(from, to * (1.0f / s.distance), s.distance + 1, false)) {
            engine::GameObject* go = hit.gameObject();
            if (!go || go->root() == robot) continue;
            s.clear = go->root() == z->root();
            break;
        }
        if (std::make_pair(!s.clear, s.distance) < std::make_pair(!best.clear, best.distance)) best = s;
    }
    if (!best.zombie) return text.c_str();
    const engine::Vec3 mid = (best.lo + best.hi) * 0.5f;
    const engine::Vec3 at = cam->worldToScreenPoint(mid);
    const engine::Vec3 top = cam->worldToScreenPoint({mid.x, best.hi.y, mid.z});
    const engine::Vec3 foot = cam->worldToScreenPoint({mid.x, best.lo.y, mid.z});
    const double ratio = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
    char buf[200];
    std::snprintf(buf, sizeof buf, "%.1f %.1f %d %.1f %d %.1f", at.x / ratio, (engine::Screen::height() - at.y) / ratio,
                  at.z > 0 ? 1 : 0, std::fabs(top.y - foot.y) / ratio, best.clear ? 1 : 0, best.distance);
    text = buf;
    return text.c_str();
}
// The robot on the ground: "x z heading", the heading in degrees about the vertical.
EMSCRIPTEN_KEEPALIVE const char* twinform_robot() {
    static std::string text;
    text.clear();
    engine::GameObject* robot = page().game ? page().game->world().find("/Robot") : nullptr;
    if (!robot) return text.c_str();
    const engine::Vec3 p = robot->transform().position();
    const engine::Vec3 f = robot->transform().forward();
    char buf[120];
    std::snprintf(buf, sizeof buf, "%.3f %.3f %.3f", p.x, p.z, std::atan2(f.x, f.z) * 180.0 / 3.14159265358979);
    text = buf;
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* twinform_bench_result() { return page().bench.result.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* twinform_world_hash() {
    static std::string hash;
    hash = page().game ? replay::WorldHash::hex(replay::WorldHash::of(page().game->world())) : std::string();
    return hash.c_str();
}
}

int startInPage(GameApp& game, const Options& options) {
    Page& p = page();
    p.game = &game;
    p.backend = std::make_unique<engine::DesktopBackend>(options.desktop, game.contentDir(), options.frames);
    p.bench.frames = EM_ASM_INT({ return Module.twinformBench | 0; });
    if (p.bench.frames > 0) engine::Prefs::setInt("CurrentLevel", RenderBenchScene::kBusiestLevel);
    const int rc = game.begin(*p.backend);
    if (rc != GameApp::kRunning) return rc;
    EM_ASM({ if (Module.onGameStarted) Module.onGameStarted(); });
    // 0: at the browser's own pace (requestAnimationFrame). Not simulating an endless loop: main() returns and
    // the runtime stays, so nothing here may live on main()'s stack.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
    return GameApp::kRunning;
}

}  // namespace app::browser
