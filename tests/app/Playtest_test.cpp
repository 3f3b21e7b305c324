// The playtest: a bot with a player's limits plays missions in a real window on SDL's offscreen driver, and the
// levels must be winnable by it within three attempts. It touches the game only as a desktop player does,
// through SDL events (mouse motion, buttons, keys) fed to the desktop input layer, and sees the world only as
// the screen shows it: the rectangles the camera projects of the living zombies' colliders, hidden where
// something stands in front. It reacts 250 ms after a zombie comes into view, moves the crosshair at most 25
// pixels a frame (at 720 lines, 60 frames a second) with up to 2 pixels of jitter each way, fires only while
// the crosshair lies on the rectangle, reloads before its magazine runs dry and zooms the sniper's scope on far
// targets. It stands where the level puts it and turns to look for zombies; with none in sight for four
// seconds it walks on for one (not from the sniper nests of levels 1 to 6). From level 7 on it draws the rifle.
//
// Frames are stepped by 1/60 s without pacing, in a small window, so a level costs seconds. The test keeps
// levels 1, 6, 7, 11 and 17 winnable; `PlaytestDesktop.AllLevels` (disabled; run it with
// --gtest_also_run_disabled_tests) plays all twenty and prints the table the README's "Difficulty" holds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"
#include "game/aim/ScopeZoom.h"
#include "game/aim/ShoulderCamera.h"
#include "game/feedback/HurtEdge.h"
#include "game/missions/MissionHandler.h"
#include "game/scene/GameManager1.h"
#include "game/scene/RunStats.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/input/Cursor.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/prefs/SqlitePrefsStore.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterAI.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/Gun.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 320, kHeight = 180;
// The limits are a player's at 720 lines; the window's pixels count this many of those.
constexpr float kTo720 = 720.0f / kHeight;
constexpr int kReactionFrames = 15;  // 250 ms at 60 frames a second
constexpr float kMaxStep720 = 25;
constexpr float kJitter720 = 2;

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // window pixels, lower-left origin
    float cx() const { return (x0 + x1) / 2; }
    float cy() const { return (y0 + y1) / 2; }
    float height() const { return y1 - y0; }
    bool holds(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

bool isUnder(engine::GameObject* g, const engine::GameObject* ancestor) {
    for (; g; g = g->parent())
        if (g == ancestor) return true;
    return false;
}

void push(SDL_Event e) { SDL_PushEvent(&e); }

void mouseMotion(int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    push(e);
}

void mouseButton(Uint8 button, bool down, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

void key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    push(e);
}

struct Attempt {
    bool won = false;
    float timeUsed = 0;
    float healthLeft = 0;  // share of the pool, 0 to 1
    int shots = 0, hits = 0;
    long long frames = 0;
};

// The player: looks at the world as the screen shows it each frame and answers with SDL events.
class Bot {
public:
    explicit Bot(unsigned seed) : rng_(seed) {}

    bool done = false;
    bool won = false;

    void frame(engine::World& w) {
        ++frame_;
        releaseDue();
        if (done) return;
        if (shown(w, "/Canvas/WinOverlay") || shown(w, "/Canvas/SuccessPanel")) {
            done = won = true;
            return;
        }
        if (shown(w, "/Canvas/FailPanel")) {
            done = true;
            return;
        }
        if (shown(w, "/Canvas/MissionPanel")) {
            if (frame_ > 10 && frame_ % 20 == 0) click(w, "/Canvas/MissionPanel/Box/CloseButton");
            return;
        }
        // Play: the first click locks the cursor, after which the mouse looks.
        if (engine::Cursor::lockState() != engine::CursorLockMode::Locked) {
            if (frame_ % 20 == 0) clickAt(kWidth / 2, kHeight - 8);
            return;
        }
        play(w);
    }

private:
    static bool shown(engine::World& w, const char* path) {
        engine::GameObject* g = w.find(path);
        return g && g->activeInHierarchy();
    }

    void click(engine::World& w, const char* path) {
        engine::GameObject* g = w.find(path);
        if (!g) return;
        const engine::Vec2 c = g->getComponent<engine::RectTransform>()->screenRect().center();
        clickAt(static_cast<int>(c.x), kHeight - 1 - static_cast<int>(c.y));
    }

    void clickAt(int x, int y) {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = x;
        m.motion.y = y;
        push(m);
        mouseButton(SDL_BUTTON_LEFT, true, x, y);
        pointerUpAt_ = frame_ + 2;
        pointerX_ = x;
        pointerY_ = y;
    }

    void releaseDue() {
        if (pointerUpAt_ && frame_ >= pointerUpAt_) {
            mouseButton(SDL_BUTTON_LEFT, false, pointerX_, pointerY_);
            pointerUpAt_ = 0;
        }
        if (fireUpAt_ && frame_ >= fireUpAt_) {
            mouseButton(SDL_BUTTON_LEFT, false);
            fireUpAt_ = 0;
        }
        if (weaponUpAt_ && frame_ >= weaponUpAt_) {
            key(SDLK_q, false);
            weaponUpAt_ = 0;
        }
        if (reloadUpAt_ && frame_ >= reloadUpAt_) {
            key(SDLK_r, false);
            reloadUpAt_ = 0;
        }
    }

    // The rectangle the camera shows of a zombie's collider, when some of it is on the screen and nothing
    // stands between the camera and at least one of a few points of it (its middle, chest, head and sides);
    // `aim` is the first of those points in view, as the screen shows it.
    bool onScreen(engine::GameObject* zombie, engine::Camera& cam, engine::GameObject* robot, Rect& out,
                  engine::Vec2& aim) const {
        auto* col = zombie->getComponent<engine::Collider>();
        if (!col) return false;
        engine::Vec3 lo, hi;
        col->bounds(lo, hi);
        Rect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (int i = 0; i < 8; ++i) {
            const engine::Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
            const engine::Vec3 s = cam.worldToScreenPoint(corner);
            if (s.z <= 0.1f) return false;
            r.x0 = std::min(r.x0, s.x), r.y0 = std::min(r.y0, s.y);
            r.x1 = std::max(r.x1, s.x), r.y1 = std::max(r.y1, s.y);
        }
        if (r.x1 < 0 || r.y1 < 0 || r.x0 > kWidth || r.y0 > kHeight) return false;
        const engine::Vec3 eye = cam.transform().position();
        const engine::Vec3 mid = (lo + hi) * 0.5f, size = hi - lo;
        const engine::Vec3 points[] = {{mid.x, lo.y + size.y * 0.6f, mid.z}, mid, {mid.x, lo.y + size.y * 0.85f, mid.z},
                                       {lo.x + size.x * 0.3f, mid.y, mid.z}, {hi.x - size.x * 0.3f, mid.y, mid.z},
                                       {mid.x, mid.y, lo.z + size.z * 0.3f}, {mid.x, mid.y, hi.z - size.z * 0.3f}};
        for (const engine::Vec3& p : points) {
            const engine::Vec3 to = p - eye;
            bool clear = true;
            for (const auto& h : engine::Physics::raycastAll(eye, to.normalized(), to.length() + 1, false)) {
                engine::GameObject* g = h.gameObject();
                if (!g || isUnder(g, robot)) continue;
                clear = isUnder(g, zombie);  // the zombie itself first, or something in front
                break;
            }
            if (!clear) continue;
            const engine::Vec3 s = cam.worldToScreenPoint(p);
            out = r;
            aim = {s.x, s.y};
            return true;
        }
        return false;
    }

    void play(engine::World& w) {
        engine::Camera* cam = engine::Camera::main();
        engine::GameObject* robot = w.find("/Robot");
        if (!cam || !robot) return;
        engine::GameObject* eyeObject = w.find("/Robot/RobotCamera");
        auto* look = eyeObject ? eyeObject->getComponent<ShoulderCamera>() : nullptr;
        auto* zoom = eyeObject ? eyeObject->getComponent<ScopeZoom>() : nullptr;
        if (!look) return;
        // In the streets the rifle is the gun for zombies that come close: drawn once, as a player would.
        if (rifleLevel_ && !rifleDrawn_) {
            engine::GameObject* rifle = w.find("/Robot/Guns/Rifle");
            if (rifle && rifle->activeInHierarchy()) {
                rifleDrawn_ = true;
            } else if (!weaponUpAt_) {
                key(SDLK_q, true);
                weaponUpAt_ = frame_ + 2;
            }
        }

        // What the screen shows: the living zombies in view, each seen since some frame.
        std::map<engine::GameObject*, Rect> seen;
        std::map<engine::GameObject*, engine::Vec2> aimPoint;
        for (engine::GameObject* g : w.findAllWithTag("Enemy")) {
            auto* health = g->getComponent<kits::CharacterHealth>();
            if (!health || health->dead || !g->getComponent<kits::CharacterAI>()) continue;
            Rect r;
            engine::Vec2 p;
            if (onScreen(g, *cam, robot, r, p)) seen[g] = r, aimPoint[g] = p;
        }
        for (auto it = seenSince_.begin(); it != seenSince_.end();)
            it = seen.count(it->first) ? std::next(it) : seenSince_.erase(it);
        for (auto& [g, r] : seen) seenSince_.emplace(g, frame_);

        // The ammunition as the screen shows it: reload before the last round.
        engine::GameObject* sniperObject = w.find("/Robot/Guns/Sniper");
        kits::Gun* gun = nullptr;
        for (auto* g : robot->getComponentsInChildren<kits::Gun>()) gun = g;
        if (gun && gun->loaded <= 1 && !gun->reloading() && gun->reserve > 0 && !reloadUpAt_) {
            key(SDLK_r, true);
            reloadUpAt_ = frame_ + 2;
        }

        // The target: the one in view for longest past the reaction time, else the nearest to the crosshair.
        const float cx = kWidth / 2.0f, cy = kHeight / 2.0f;
        engine::GameObject* target = nullptr;
        float best = 1e9f;
        for (auto& [g, r] : seen) {
            if (frame_ - seenSince_[g] < kReactionFrames) continue;
            const float d = std::hypot(r.cx() - cx, r.cy() - cy) - (g == target_ ? 1e6f : 0);
            if (d < best) best = d, target = g;
        }
        target_ = target;
        // The scope for small far targets with the sniper drawn; off otherwise.
        const bool sniper = sniperObject && sniperObject->activeInHierarchy();
        bool wantZoom = false;
        if (target && sniper && zoom) {
            const Rect& r = seen[target];
            const float ratio = zoom->ratio();
            wantZoom = r.height() * kTo720 / ratio < 60;
        }
        if (wantZoom != zoomHeld_) {
            mouseButton(SDL_BUTTON_RIGHT, wantZoom);
            zoomHeld_ = wantZoom;
        }

        // Degrees a window pixel spans at this field of view, and so counts a pixel.
        const float degPerPixel = cam->fieldOfView / kHeight;
        const float scale = zoom ? zoom->ratio() : 1.0f;
        const float countsPerPixel = degPerPixel / (look->degreesPerCount * scale);
        std::uniform_real_distribution<float> jitter(-kJitter720 / kTo720, kJitter720 / kTo720);

        float dx = 0, dy = 0;
        if (target) {
            const Rect& r = seen[target];
            // At the part of it in view (the chest when all of it is).
            dx = aimPoint[target].x - cx;
            dy = aimPoint[target].y - cy;
            lostFrames_ = 0;
            const bool onTarget = r.holds(cx, cy);
            if (onTarget && !fireUpAt_ && gun && !gun->reloading() && gun->loaded > (lowLevel_ ? 1 : 0) &&
                frame_ >= nextShotFrame_ && (!wantZoom || zoom->zoomed())) {
                mouseButton(SDL_BUTTON_LEFT, true);
                fireUpAt_ = frame_ + 2;
                nextShotFrame_ = frame_ + std::max(3, static_cast<int>(60.0f / gun->fireRate) + 2);
            }
        } else if (++lostFrames_ < kReactionFrames) {
            // A target just gone from view: a moment's pause before looking round.
        } else if (const std::string side = hurtSide(w); !side.empty()) {
            // Hurt by something out of view: turn the way the red edge says, at a hand's full speed.
            const float full = kMaxStep720 / kTo720;
            dx = side == "right" ? full : side == "front" ? 0 : -full;
            dy = side == "front" ? -full : -look->pitch() / degPerPixel * 0.2f;
        } else {
            // Looking for zombies: a steady sweep round, the view levelled.
            dx = kMaxStep720 / kTo720 * 0.8f;
            dy = -look->pitch() / degPerPixel * 0.2f;
        }
        // Nothing in view for a while: walk on (where the robot can walk) for a second, then look round again.
        if (seen.empty()) {
            if (++emptyFrames_ > 240 && !walking_ && !nest_) {
                key(SDLK_w, true);
                walking_ = true;
                walkUntil_ = frame_ + 60;
            }
        } else {
            emptyFrames_ = 0;
        }
        if (walking_ && (frame_ >= walkUntil_ || !seen.empty())) {
            key(SDLK_w, false);
            walking_ = false;
            emptyFrames_ = 0;
        }
        const float step = std::hypot(dx, dy), limit = kMaxStep720 / kTo720;
        if (step > limit) dx *= limit / step, dy *= limit / step;
        dx += jitter(rng_);
        dy += jitter(rng_);
        // Mouse counts are whole; what a frame leaves over goes with the next, as a hand's travel would.
        carryX_ += dx * countsPerPixel;
        carryY_ += dy * countsPerPixel;
        const int xrel = static_cast<int>(carryX_), yrel = static_cast<int>(carryY_);
        carryX_ -= xrel;
        carryY_ -= yrel;
        if (xrel || yrel) mouseMotion(xrel, -yrel);  // the screen's y points down
    }

    // The side the screen's red edge showed a hit from, while it is fresh (a second); empty otherwise.
    std::string hurtSide(engine::World& w) {
        if (GameManager1::healthval < lastHealth_) hurtAt_ = frame_;
        lastHealth_ = GameManager1::healthval;
        if (frame_ - hurtAt_ > 60) return {};
        engine::GameObject* g = w.find("/Canvas/Hurt");
        auto* edge = g ? g->getComponent<HurtEdge>() : nullptr;
        return edge ? edge->lastSide() : std::string();
    }

public:
    bool lowLevel_ = false;  // levels where the last round must stay in the magazine
    bool rifleLevel_ = false;  // levels played with the rifle
    bool nest_ = false;        // levels played from a sniper's nest, where the bot stays put

private:
    std::mt19937 rng_;
    long long frame_ = 0;
    long long pointerUpAt_ = 0, fireUpAt_ = 0, reloadUpAt_ = 0, weaponUpAt_ = 0, nextShotFrame_ = 0;
    bool rifleDrawn_ = false;
    int pointerX_ = 0, pointerY_ = 0;
    bool zoomHeld_ = false;
    bool walking_ = false;
    long long walkUntil_ = 0;
    int emptyFrames_ = 0;
    int lostFrames_ = 1000;
    float lastHealth_ = 1e9f;
    long long hurtAt_ = -1000;
    float carryX_ = 0, carryY_ = 0;
    std::map<engine::GameObject*, long long> seenSince_;
    engine::GameObject* target_ = nullptr;
};

// The window's backend with the bot in front of its polling and fixed, unpaced steps.
class BotBackend : public engine::Backend {
public:
    BotBackend(engine::DesktopBackend& inner, Bot& bot) : inner_(inner), bot_(bot) {}
    const char* name() const override { return inner_.name(); }
    bool open(std::string& error) override { return inner_.open(error); }
    double nextFrameStep() override { return 1.0 / 60.0; }
    bool pollEvents(engine::World& world) override {
        if (bot_.done) ++afterEnd_;
        bot_.frame(world);
        if (afterEnd_ == 2) {
            SDL_Event q{};
            q.type = SDL_QUIT;
            SDL_PushEvent(&q);
        }
        return inner_.pollEvents(world);
    }
    // The window draws every fourth frame: the bot reads what the camera projects, not the pixels, and the
    // drawing is most of a frame's cost.
    void present(engine::World& world) override {
        if (presents_++ % 4 == 0) inner_.present(world);
    }
    engine::LinkOpener* linkOpener() override { return inner_.linkOpener(); }

private:
    engine::DesktopBackend& inner_;
    Bot& bot_;
    int afterEnd_ = 0;
    long long presents_ = 0;
};

Attempt playOnce(int level, int attempt) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("LP_NUM_THREADS", "1", 0);
    const fs::path dir = fs::temp_directory_path() /
                         ("tf-playtest-" + std::to_string(::getpid()) + "-" + std::to_string(level) + "-" +
                          std::to_string(attempt));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    {
        engine::SqlitePrefsStore store((dir / "data" / "settings.sqlite3").string());
        store.set("CurrentLevel", level);
        store.set("LevelLock", std::min(level, 10));
        store.set("storymodeLock", std::max(11, level));
    }
    app::Options o;
    o.dataDir = (dir / "data").string();
    o.contentDir = TWINFORM_SOURCE_CONTENT_DIR;
    o.startScene = "GamePlay";
    o.offline = true;
    o.seed = static_cast<unsigned>(level * 100 + attempt);
    o.frames = 60LL * 330;  // longer than any level's clock and its fail screen
    o.desktop.width = kWidth;
    o.desktop.height = kHeight;
    o.desktop.vsync = false;
    o.desktop.fpsCap = 0;

    Attempt a;
    engine::Application::resetQuit();
    {
        app::GameApp game(o);
        std::string error;
        EXPECT_TRUE(game.setUp(error)) << error;
        engine::DesktopBackend desktop(o.desktop, TWINFORM_SOURCE_CONTENT_DIR, o.frames);
        Bot bot(static_cast<unsigned>(level * 7919 + attempt));
        bot.lowLevel_ = level <= 5;
        bot.nest_ = level <= 6;
        bot.rifleLevel_ = level >= 7;
        BotBackend backend(desktop, bot);
        game.run(backend);
        a.won = bot.won;
        if (RunStats* s = RunStats::instance) {
            a.timeUsed = s->timeUsed();
            a.shots = s->shots();
            a.hits = s->hits();
        }
        a.healthLeft = GameManager1::totalhealthval > 0
                           ? std::max(0.0f, GameManager1::healthval) / GameManager1::totalhealthval
                           : 0;
        a.frames = engine::Time::frameCount();
    }
    engine::Cursor::reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return a;
}

struct LevelResult {
    int level = 0;
    int attempts = 0;  // to the win; 0: not won in three
    Attempt win;
};

LevelResult playLevel(int level) {
    LevelResult r{level, 0, {}};
    for (int attempt = 1; attempt <= 3; ++attempt) {
        Attempt a = playOnce(level, attempt);
        std::printf("level %d attempt %d: %s, %.1f s used, %.0f%% health, %d shots, %d hits\n", level, attempt,
                    a.won ? "won" : "lost", a.timeUsed, a.healthLeft * 100, a.shots, a.hits);
        std::fflush(stdout);
        if (a.won) {
            r.attempts = attempt;
            r.win = a;
            break;
        }
    }
    return r;
}

void printTable(const std::vector<LevelResult>& rows) {
    std::printf("| Level | Attempts to win | Time used | Health left | Shots | Hits |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const auto& r : rows) {
        if (r.attempts == 0) {
            std::printf("| %d | not won in 3 | | | | |\n", r.level);
            continue;
        }
        std::printf("| %d | %d | %.0f s | %.0f%% | %d | %d |\n", r.level, r.attempts, r.win.timeUsed,
                    r.win.healthLeft * 100, r.win.shots, r.win.hits);
    }
    std::fflush(stdout);
}

}  // namespace

TEST(PlaytestDesktop, LevelsOneSixSevenElevenAndSeventeenAreWonWithinThreeAttempts) {
    std::vector<LevelResult> rows;
    for (int level : {1, 6, 7, 11, 17}) {
        rows.push_back(playLevel(level));
        EXPECT_GT(rows.back().attempts, 0) << "level " << level << " not won in three attempts";
    }
    printTable(rows);
}

// TWINFORM_PLAYTEST_LEVELS="3,4" plays only those (to share a run out over several processes).
TEST(PlaytestDesktop, DISABLED_AllLevels) {
    std::vector<int> levels;
    if (const char* only = std::getenv("TWINFORM_PLAYTEST_LEVELS")) {
        for (const char* p = only; *p;) {
            char* end = nullptr;
            const long n = std::strtol(p, &end, 10);
            if (end == p) break;
            levels.push_back(static_cast<int>(n));
            p = *end ? end + 1 : end;
        }
    } else {
        for (int level = 1; level <= 20; ++level) levels.push_back(level);
    }
    std::vector<LevelResult> rows;
    for (int level : levels) rows.push_back(playLevel(level));
    printTable(rows);
}
