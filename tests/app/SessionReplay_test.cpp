// Recording a played session of the real game and replaying it with the twinform program: headless and
// through the desktop input layer on the offscreen video driver, an edited event, bad files, a killed recorder.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "game/missions/MissionHandler.h"
#include "app/Options.h"
#include "app/replay/SessionRecorder.h"
#include "game/aim/ShoulderCamera.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/input/Cursor.h"
#include "platform/engine/image/Image.h"
#include "platform/engine/input/Controls.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/VirtualAxes.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/prefs/SqlitePrefsStore.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/world/World.h"
#include "support/FileText.h"
#include "support/ShellCommand.h"
#include "platform/kits/character/Bullet.h"
#include "platform/kits/character/CharacterAI.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/CharacterMotor.h"
#include "platform/kits/character/Gun.h"
#include "platform/kits/touch/TouchControlRig.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using ProgramRun = testsupport::CommandResult;

ProgramRun twinform(const std::string& args) {
    return testsupport::runShell("(exec " + std::string(TWINFORM_BIN_DIR) + "/twinform " + args + ") 2>&1");
}

fs::path freshDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("tf-replay-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Removes a test's folder at its end, unless the test failed (the recordings are then there to look at).
struct RemovedIfPassed {
    fs::path dir;
    ~RemovedIfPassed() {
        if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    }
};

std::vector<std::string> readLines(const fs::path& f) {
    std::ifstream in(f);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

void writeLines(const fs::path& f, const std::vector<std::string>& lines) {
    std::ofstream out(f, std::ios::trunc);
    for (const auto& l : lines) out << l << "\n";
}

// The player's data folder with a stored level, as a player who reached level 1 has it.
void storeLevel(const fs::path& dataDir, int level) {
    fs::create_directories(dataDir);
    engine::SqlitePrefsStore store((dataDir / "settings.sqlite3").string());
    store.set("LevelLock", 1);
    store.set("CurrentLevel", level);
}

// Runs scripted actions before given frames' events are polled (and a player's per-frame look at the world, when
// given), then the backend's own polling.
class ScriptedBackend : public engine::Backend {
public:
    using EveryFrame = std::function<void(engine::World&, long long frame)>;
    ScriptedBackend(engine::Backend& inner, std::multimap<long long, std::function<void(engine::World&)>> steps)
        : inner_(inner), steps_(std::move(steps)) {}
    ScriptedBackend(engine::Backend& inner, EveryFrame everyFrame)
        : inner_(inner), everyFrame_(std::move(everyFrame)) {}
    const char* name() const override { return inner_.name(); }
    bool open(std::string& error) override { return inner_.open(error); }
    double nextFrameStep() override { return inner_.nextFrameStep(); }
    bool pollEvents(engine::World& world) override {
        ++frame_;
        auto [a, b] = steps_.equal_range(frame_);
        for (auto it = a; it != b; ++it) it->second(world);
        if (everyFrame_) everyFrame_(world, frame_);
        return inner_.pollEvents(world);
    }
    void present(engine::World& world) override { inner_.present(world); }
    engine::LinkOpener* linkOpener() override { return inner_.linkOpener(); }

private:
    engine::Backend& inner_;
    std::multimap<long long, std::function<void(engine::World&)>> steps_;
    EveryFrame everyFrame_;
    long long frame_ = 0;
};

struct RecordedRun {
    int code = -1;
    double gameTime = 0, unscaledTime = 0;
    std::string scene;
};

// The game as `twinform --record FILE` runs it, on the given backend; `atEnd` sees the world as the session ended.
RecordedRun recordSession(app::Options o, engine::Backend& backend,
                          const std::function<void(engine::World&)>& atEnd = nullptr) {
    RecordedRun r;
    engine::Application::resetQuit();
    app::replay::SessionRecorder recorder;  // outlives the game, whose store calls back into it
    app::GameApp game(o);
    std::string error;
    EXPECT_TRUE(recorder.open(o.record, error)) << error;
    recorder.start(o.seed.value_or(engine::Random::kDefaultSeed), engine::Application::platform(),
                   engine::Application::internetReachability(), o.startScene);
    game.setStoreWrapper([&](std::unique_ptr<engine::PrefsStore> s) { return recorder.watch(std::move(s)); });
    game.setFrameDriver(&recorder);
    EXPECT_TRUE(game.setUp(error)) << error;
    r.code = game.run(backend);
    if (atEnd) atEnd(game.world());
    recorder.finish(game.world());
    r.gameTime = game.world().clock().gameTime;
    r.unscaledTime = game.world().clock().unscaledTime;
    r.scene = game.world().activeScene() ? game.world().activeScene()->name() : "";
    return r;
}

app::Options gameOptions(const fs::path& dir, long long frames) {
    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.contentDir = TWINFORM_SOURCE_CONTENT_DIR;
    o.startScene = "GamePlay";
    o.frames = frames;
    o.record = (dir / "session.jsonl").string();
    return o;
}

// The same session in a 640 x 360 window on SDL's offscreen driver, paced at 60 frames a second like a
// player's window (so a paused stretch lasts real time on a fast, idle machine too).
app::Options windowedOptions(const fs::path& dir, long long frames) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    app::Options o = gameOptions(dir, frames);
    o.headless = false;
    o.desktop.width = 640;
    o.desktop.height = 360;
    o.desktop.vsync = false;
    o.desktop.fpsCap = 60;
    return o;
}

void tapObject(engine::World& w, const char* path) {
    engine::GameObject* g = w.find(path);
    ASSERT_NE(g, nullptr) << path;
    engine::InputSystem::tap(*g);
}

constexpr long long kPauseFrame = 200;

// Level 1 in play: the briefing closed by a tap, walking, shooting, the jet's fire button, the move axis, a
// pause and a resume from the pause screen, Escape.
std::multimap<long long, std::function<void(engine::World&)>> headlessScript() {
    return {
        {30, [](engine::World& w) { tapObject(w, "/Canvas/MissionPanel/Box/CloseButton"); }},
        {60, [](engine::World&) { engine::Input::pushKeyDown('w'); }},
        {90, [](engine::World&) { engine::Input::pushKeyUp('w'); }},
        {100, [](engine::World&) { engine::Input::pushMouseButtonDown(0); }},
        {103, [](engine::World&) { engine::Input::pushMouseButtonUp(0); }},
        {110, [](engine::World&) { engine::VirtualButtons::setDown("space"); }},
        {115, [](engine::World&) { engine::VirtualButtons::setUp("space"); }},
        {120, [](engine::World&) { engine::VirtualAxes::set(engine::VirtualAxes::kMove, {0.25f, 1}); }},
        {150, [](engine::World&) { engine::VirtualAxes::set(engine::VirtualAxes::kMove, {}); }},
        {kPauseFrame, [](engine::World& w) { tapObject(w, "/Canvas/HUD/PauseButton"); }},
        {320, [](engine::World& w) { tapObject(w, "/Canvas/PausePanel/Box/ResumeButton"); }},
        {330, [](engine::World&) { engine::Input::pushKeyDown(27); }},
        {332, [](engine::World&) { engine::Input::pushKeyUp(27); }},
    };
}

json lineOfFrame(const std::vector<std::string>& lines, long long frame, std::size_t& index) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        json j = json::parse(lines[i]);
        if (j["type"] == "frame" && j["frame"] == frame) {
            index = i;
            return j;
        }
    }
    ADD_FAILURE() << "no frame " << frame;
    return {};
}

long long firstHashFrameFrom(const std::vector<std::string>& lines, long long frame) {
    for (const auto& l : lines) {
        json j = json::parse(l);
        if (j["type"] == "hash" && j["frame"].get<long long>() >= frame) return j["frame"].get<long long>();
    }
    return -1;
}

class SessionReplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = freshDir("headless");
        storeLevel(dir_ / "data", 1);
        engine::HeadlessBackend headless;
        ScriptedBackend scripted(headless, headlessScript());
        run_ = recordSession(gameOptions(dir_, 420), scripted);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    static fs::path dir_;
    static RecordedRun run_;
};
fs::path SessionReplay::dir_;
RecordedRun SessionReplay::run_;

TEST_F(SessionReplay, HeadlessSessionReplaysAndChecks) {
    ASSERT_EQ(run_.code, 0);
    EXPECT_EQ(run_.scene, "GamePlay");
    // The pause held the mission clock for about two seconds of the seven.
    EXPECT_LT(run_.gameTime, run_.unscaledTime - 1.5);

    auto lines = readLines(dir_ / "session.jsonl");
    ASSERT_GT(lines.size(), 420u);
    json first = json::parse(lines.front());
    EXPECT_EQ(first["type"], "session");
    EXPECT_EQ(first["version"], 1);
    json end = json::parse(lines.back());
    EXPECT_EQ(end["type"], "end");
    EXPECT_EQ(end["frames"], 420);
    // The stored level the session read, the briefing's tap as a press aimed at its button, the key, mouse,
    // touch button and axis.
    EXPECT_NE(testsupport::readFile(dir_ / "session.jsonl").find(R"({"type":"setting","key":"CurrentLevel","int":1})"), std::string::npos);
    std::size_t at = 0;
    json tap = lineOfFrame(lines, 30, at);
    ASSERT_EQ(tap["events"].size(), 2u);
    EXPECT_EQ(tap["events"][0]["type"], "pointer_down");
    EXPECT_EQ(tap["events"][0]["target"], "/Canvas/MissionPanel/Box/CloseButton");
    EXPECT_EQ(lineOfFrame(lines, 60, at)["events"][0], json({{"type", "key_down"}, {"code", 119}}));
    EXPECT_EQ(lineOfFrame(lines, 100, at)["events"][0], json({{"type", "mouse_down"}, {"button", 0}}));
    EXPECT_EQ(lineOfFrame(lines, 110, at)["events"][0], json({{"type", "button_down"}, {"name", "space"}}));
    EXPECT_EQ(lineOfFrame(lines, 120, at)["axes"]["move"], json({0.25, 1.0}));
    EXPECT_FALSE(lineOfFrame(lines, 121, at).contains("axes"));

    const fs::path settings = dir_ / "data" / "settings.sqlite3";
    const std::string before = testsupport::readFile(settings);
    const auto stamp = fs::last_write_time(settings);
    ProgramRun replay = twinform("--replay " + (dir_ / "session.jsonl").string() + " --headless --check --data-dir " +
                                 (dir_ / "data").string() + " --content-dir " + TWINFORM_SOURCE_CONTENT_DIR);
    EXPECT_EQ(replay.code, 0) << replay.output;
    EXPECT_NE(replay.output.find("Replayed frames: 420\n"), std::string::npos) << replay.output;
    EXPECT_NE(replay.output.find("Scene: GamePlay\n"), std::string::npos) << replay.output;
    EXPECT_NE(replay.output.find("World hash: " + end["hash"].get<std::string>() + "\n"), std::string::npos)
        << replay.output;
    EXPECT_NE(replay.output.find("Check: the replay matches the recording"), std::string::npos) << replay.output;
    // The player's settings are the replay's starting point only: the file is as it was.
    EXPECT_EQ(testsupport::readFile(settings), before);
    EXPECT_EQ(fs::last_write_time(settings), stamp);
}

// A replay in a window can leave a picture of what the player saw: its last frame, or an earlier one.
TEST_F(SessionReplay, AWindowedReplayScreenshotsItsLastOrAChosenFrame) {
#if defined(__SANITIZE_ADDRESS__)
    const std::string env = "env ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
#else
    const std::string env = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
#endif
    const std::string common = " --replay " + (dir_ / "session.jsonl").string() + " --data-dir " +
                               (dir_ / "data").string() + " --content-dir " + TWINFORM_SOURCE_CONTENT_DIR;
    // Left of the middle, inside the pause screen's box and clear of its buttons (250 of the recorded 1280 pixels),
    // in a window of the given width.
    auto boxPoint = [](const fs::path& png, int width) {
        const std::string bytes = testsupport::readFile(png);
        auto img = engine::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_TRUE(img.has_value()) << png;
        EXPECT_EQ(img ? img->width : 0, width);
        const std::uint8_t* p = img ? img->pixel(img->width / 2 - 250 * width / 1280, img->height / 2) : nullptr;
        return p ? std::array<int, 3>{p[0], p[1], p[2]} : std::array<int, 3>{-1, -1, -1};
    };
    ProgramRun last = testsupport::runShell(env + TWINFORM_BIN_DIR + "/twinform" + common + " --screenshot " +
                                            (dir_ / "last.png").string() + " 2>&1");
    ASSERT_EQ(last.code, 0) << last.output;
    EXPECT_NE(last.output.find("Replayed frames: 420\n"), std::string::npos) << last.output;
    // The window at the recorded size unless asked; at another size the play screen is scaled onto it.
    ProgramRun paused = testsupport::runShell(env + TWINFORM_BIN_DIR + "/twinform" + common + " --window 640x360 --frames " +
                                              std::to_string(kPauseFrame + 50) + " --screenshot " +
                                              (dir_ / "paused.png").string() + " 2>&1");
    ASSERT_EQ(paused.code, 0) << paused.output;
    EXPECT_NE(paused.output.find("Replayed frames: " + std::to_string(kPauseFrame + 50) + "\n"), std::string::npos)
        << paused.output;
    // Fifty frames after the pause tap the pause screen shows; at the end play goes on.
    const auto box = boxPoint(dir_ / "paused.png", 640);
    const std::array<int, 3> boxColour{16, 24, 32};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(box[c], boxColour[c], 12) << c;
    EXPECT_NE(boxPoint(dir_ / "last.png", 1280), box);
    ProgramRun check = twinform("--replay " + (dir_ / "session.jsonl").string() + " --check --frames 10 --screenshot " +
                                (dir_ / "x.png").string());
    EXPECT_EQ(check.code, 2);
    EXPECT_NE(check.output.find("--check compares the whole recording: drop --frames"), std::string::npos)
        << check.output;
}

TEST_F(SessionReplay, AMovedEventFailsTheCheckAtItsSecond) {
    auto lines = readLines(dir_ / "session.jsonl");
    // The pause tap comes half a second later.
    std::size_t from = 0, to = 0;
    json pause = lineOfFrame(lines, kPauseFrame, from);
    json later = lineOfFrame(lines, kPauseFrame + 30, to);
    ASSERT_TRUE(pause.contains("events"));
    later["events"] = pause["events"];
    pause.erase("events");
    lines[from] = pause.dump();
    lines[to] = later.dump();
    writeLines(dir_ / "moved.jsonl", lines);
    ProgramRun replay = twinform("--replay " + (dir_ / "moved.jsonl").string() + " --headless --check --data-dir " +
                                 (dir_ / "data").string() + " --content-dir " + TWINFORM_SOURCE_CONTENT_DIR);
    EXPECT_EQ(replay.code, 1) << replay.output;
    const long long expected = firstHashFrameFrom(lines, kPauseFrame);
    ASSERT_GT(expected, kPauseFrame);
    EXPECT_NE(replay.output.find("the per-second hashes first part at frame " + std::to_string(expected) + "\n"),
              std::string::npos)
        << replay.output;
    // Without --check it only reports.
    ProgramRun plain = twinform("--replay " + (dir_ / "moved.jsonl").string() + " --headless --data-dir " +
                                (dir_ / "data").string() + " --content-dir " + TWINFORM_SOURCE_CONTENT_DIR);
    EXPECT_EQ(plain.code, 0) << plain.output;
}

TEST_F(SessionReplay, BadFilesExitTwoWithTheReason) {
    const auto lines = readLines(dir_ / "session.jsonl");
    struct Case {
        const char* name;
        std::function<std::string(std::vector<std::string>)> edit;
        std::string message;
    };
    std::size_t at = 0;
    json tap = lineOfFrame(lines, 30, at);
    const std::size_t tapLine = at;
    const std::vector<Case> cases = {
        {"version",
         [](std::vector<std::string> l) {
             json j = json::parse(l[0]);
             j["version"] = 99;
             l[0] = j.dump();
             std::string s;
             for (auto& x : l) s += x + "\n";
             return s;
         },
         ":1: recording version 99 is not supported (this build reads version 1)"},
        {"truncated",
         [](std::vector<std::string> l) {
             std::string s;
             for (auto& x : l) s += x + "\n";
             return s.substr(0, s.size() - 12);
         },
         "the recording is cut off inside line " + std::to_string(lines.size()) + " (after frame "},
        {"unknown-object",
         [&](std::vector<std::string> l) {
             json j = tap;
             j["events"][0]["target"] = "/Canvas/NoSuchPanel";
             l[tapLine] = j.dump();
             std::string s;
             for (auto& x : l) s += x + "\n";
             return s;
         },
         ":" + std::to_string(tapLine + 1) + ": frame 30: an event names an unknown object \"/Canvas/NoSuchPanel\""},
        {"unknown-event",
         [&](std::vector<std::string> l) {
             json j = tap;
             j["events"][0]["type"] = "pointer_wiggle";
             l[tapLine] = j.dump();
             std::string s;
             for (auto& x : l) s += x + "\n";
             return s;
         },
         ":" + std::to_string(tapLine + 1) + ": event: unknown event type \"pointer_wiggle\""},
        {"not-a-recording", [](std::vector<std::string>) { return std::string("hello\n"); }, ":1: not a JSON object"},
    };
    for (const Case& c : cases) {
        fs::path f = dir_ / (std::string(c.name) + ".jsonl");
        {
            std::ofstream out(f, std::ios::binary | std::ios::trunc);
            out << c.edit(lines);
        }
        ProgramRun r = twinform("--replay " + f.string() + " --headless --check --data-dir " + (dir_ / "data").string() +
                                " --content-dir " + TWINFORM_SOURCE_CONTENT_DIR);
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << ": " << r.output;
    }
    ProgramRun usage = twinform("--replay x.jsonl --seed 4");
    EXPECT_EQ(usage.code, 2);
    EXPECT_NE(usage.output.find("--replay takes no --seed"), std::string::npos) << usage.output;
    EXPECT_NE(twinform("--check").output.find("--check needs --replay FILE"), std::string::npos);
}

// A recorder killed mid-session leaves whole lines up to its last frame, which replay as they are.
// The README's in-play screenshot comes from this recording: its tap on the briefing must still find its button.
TEST(SessionReplayDocs, TheReadmesRecordingStillReplays) {
    fs::path dir = freshDir("docs");
    RemovedIfPassed cleanup{dir};
    ProgramRun replay = twinform("--replay " + std::string(TWINFORM_SOURCE_DIR) +
                                 "/docs/screenshots/mission-in-play.jsonl --headless --data-dir " +
                                 (dir / "data").string() + " --content-dir " + TWINFORM_SOURCE_CONTENT_DIR);
    EXPECT_EQ(replay.code, 0) << replay.output;
    EXPECT_NE(replay.output.find("Replayed frames: 300\nScene: GamePlay\n"), std::string::npos) << replay.output;
}

TEST(SessionReplayKill, KilledRecorderLeavesCompleteFrames) {
    fs::path dir = freshDir("kill");
    RemovedIfPassed cleanup{dir};
    fs::path file = dir / "session.jsonl";
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string bin = std::string(TWINFORM_BIN_DIR) + "/twinform";
        std::string data = (dir / "data").string(), rec = file.string();
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(bin.c_str(), bin.c_str(), "--headless", "--scene", "GamePlay", "--content-dir",
                TWINFORM_SOURCE_CONTENT_DIR, "--data-dir", data.c_str(), "--record", rec.c_str(), nullptr);
        ::_exit(127);
    }
    // Paced at 60 frames a second: wait for a second and a half of frames, then kill it.
    for (int i = 0; i < 300 && readLines(file).size() < 95; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string bytes = testsupport::readFile(file);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\n');
    auto lines = readLines(file);
    long long frames = 0;
    for (const auto& l : lines) {
        json j = json::parse(l);  // every line whole
        EXPECT_NE(j["type"], "end");
        if (j["type"] == "frame") frames = j["frame"].get<long long>();
    }
    ASSERT_GE(frames, 60);
    ProgramRun replay = twinform("--replay " + file.string() + " --headless --data-dir " + (dir / "data").string() +
                                 " --content-dir " + TWINFORM_SOURCE_CONTENT_DIR);
    EXPECT_EQ(replay.code, 0) << replay.output;
    EXPECT_NE(replay.output.find("Replayed frames: " + std::to_string(frames) + "\n"), std::string::npos) << replay.output;
    ProgramRun check = twinform("--replay " + file.string() + " --headless --check --data-dir " +
                                (dir / "data").string() + " --content-dir " + TWINFORM_SOURCE_CONTENT_DIR);
    EXPECT_EQ(check.code, 2) << check.output;
    EXPECT_NE(check.output.find("the recording has no end line (cut off after frame " + std::to_string(frames) + ")"),
              std::string::npos)
        << check.output;
}

// Window coordinates (origin top left) of an object's UI element.
std::pair<int, int> windowPointOf(engine::World& w, const char* path, int windowHeight) {
    engine::GameObject* g = w.find(path);
    EXPECT_NE(g, nullptr) << path;
    if (!g) return {0, 0};
    engine::Vec2 c = g->getComponent<engine::RectTransform>()->screenRect().center();
    return {static_cast<int>(c.x), windowHeight - 1 - static_cast<int>(c.y)};
}

void pushClick(engine::World& w, const char* path, int windowHeight, bool down) {
    auto [x, y] = windowPointOf(w, path, windowHeight);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    SDL_Event b{};
    b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    b.button.clicks = 1;
    b.button.x = x;
    b.button.y = y;
    SDL_PushEvent(&b);
}

void pushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void pushPad(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void pushStick(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    SDL_PushEvent(&e);
}

void pushMouseMotion(int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    SDL_PushEvent(&e);
}

void pushMouseButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    SDL_PushEvent(&e);
}

void pushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

bool isUnder(engine::GameObject* g, const engine::GameObject* ancestor) {
    for (; g; g = g->parent())
        if (g == ancestor) return true;
    return false;
}

constexpr double kRadToDeg = 57.29577951308232;

// A player of level 1 with a mouse and a keyboard. Each frame it looks at what the screen shows (where the
// robot's sniper points, where the living zombies stand) and answers only with what hands would do, as SDL
// events: mouse movement turns and tilts the sniper, A and D step the line of fire sideways onto a zombie finer
// than a mouse count turns it, a left click shoots, R reloads before the magazine runs dry (an empty sniper
// fails the level), and once the win overlay offers its close button, Escape frees the cursor and a click
// closes it. The success screen shown, it quits.
class Level1Player {
public:
    explicit Level1Player(int windowHeight) : h_(windowHeight) {}

    void operator()(engine::World& w, long long frame) {
        frame_ = frame;
        releaseDue(w);
        switch (phase_) {
            case Phase::Briefing: briefing(w); break;
            case Phase::Hunt: hunt(w); break;
            case Phase::FreeCursor: freeCursor(); break;
            case Phase::CloseOverlay: closeOverlay(w); break;
            case Phase::Done:
                if (frame_ == successAt + 30) pushQuit();
                break;
        }
    }

    std::vector<long long> shotFrames;  // frames whose events hold a fire press
    long long huntFrom = 0, overlayAt = 0, successAt = 0;
    int turns = 0, strafeFrames = 0;

private:
    enum class Phase { Briefing, Hunt, FreeCursor, CloseOverlay, Done };

    void briefing(engine::World& w) {
        engine::GameObject* panel = w.find("/Canvas/MissionPanel");
        if (frame_ < 20 || !panel || !panel->activeInHierarchy()) return;
        click(w, "/Canvas/MissionPanel/Box/CloseButton");
        phase_ = Phase::Hunt;
    }

    void hunt(engine::World& w) {
        if (engine::GameObject* cross = w.find("/Canvas/WinOverlay/CrossButton"); cross && cross->activeInHierarchy()) {
            strafe(0);
            overlayAt = frame_;
            tap(SDLK_ESCAPE);
            phase_ = Phase::FreeCursor;
            return;
        }
        engine::GameObject* robot = w.find("/Robot");
        engine::GameObject* sniper = w.find("/Robot/Guns/Sniper");
        engine::GameObject* controls = w.find("/Canvas/RobotControls");  // found only while shown
        auto* rig = controls ? controls->getComponent<kits::TouchControlRig>() : nullptr;
        // The play screen is up once the controls answer; the first click into the game locks the cursor (and
        // fires nothing), after which the mouse looks.
        if (!rig || !rig->isActiveAndEnabled() || !robot || !sniper) return;
        if (engine::Cursor::lockState() != engine::CursorLockMode::Locked) {
            if (!mouseHeld_ && frame_ >= mouseUpAt_ + 10) clickIntoTheGame();
            return;
        }
        if (!huntFrom) huntFrom = frame_;
        auto* gun = sniper->getComponent<kits::Gun>();
        engine::GameObject* eye = w.find("/Robot/RobotCamera");
        auto* look = eye ? eye->getComponent<ShoulderCamera>() : nullptr;
        if (!look) return;
        if (gun->loaded <= 2 && !gun->reloading() && gun->reserve > 0 && !keyHeld(SDLK_r)) tap(SDLK_r);

        engine::GameObject* zombie = nearestLivingZombie(w, robot->transform().position(), true);
        if (!zombie) zombie = nearestLivingZombie(w, robot->transform().position(), false);
        if (!zombie) {
            strafe(0);
            return;
        }
        engine::Vec3 lo, hi;
        zombie->getComponent<engine::Collider>()->bounds(lo, hi);
        const engine::Vec3 aimPoint = (lo + hi) * 0.5f;
        // The crosshair's line: from the camera through the screen's centre.
        const engine::Vec3 from = eye->transform().position();
        const engine::Vec3 fwd = eye->transform().forward();
        engine::Vec3 ahead = robot->transform().forward(), side = robot->transform().right();
        ahead.y = side.y = 0;
        ahead = ahead.normalized();
        side = side.normalized();
        const engine::Vec3 to = aimPoint - from;
        const engine::Vec3 flat{to.x, 0, to.z};
        const float sideways = engine::dot(flat, side);  // how far right of the line of fire the zombie stands
        const double yawError = std::atan2(sideways, engine::dot(flat, ahead)) * kRadToDeg;
        const double pitchError =
            (std::atan2(to.y, flat.length()) - std::asin(std::clamp(fwd.y, -1.0f, 1.0f))) * kRadToDeg;
        const double vertical = to.length() * std::sin(pitchError / kRadToDeg);

        // One mouse count turns the body and tilts the view the camera's degrees a count, at any frame rate.
        const double perCountTurn = look->degreesPerCount, perCountTilt = look->degreesPerCount;
        int xrel = 0, yrel = 0;
        if (std::abs(yawError) > 0.75 * perCountTurn)
            xrel = static_cast<int>(std::clamp(std::lround(yawError / perCountTurn), -400L, 400L));
        // Tilting stops once the line of fire is within the zombie's height, however coarse a count is.
        if (std::abs(vertical) > 0.6) {
            long counts = std::clamp(std::lround(pitchError / perCountTilt), -400L, 400L);
            if (counts == 0) counts = pitchError > 0 ? 1 : -1;
            yrel = -static_cast<int>(counts);
        }
        if (xrel || yrel) {
            pushMouseMotion(xrel, yrel);
            if (xrel) ++turns;
        }
        // The rest of the way sideways on foot: the line of fire moves with the robot, the heading stays. Held
        // while far off; near, a one-frame tap at a time, so a long frame cannot step right across the zombie.
        int sidestep = 0;
        if (!xrel && (std::abs(sideways) > 0.6f || (std::abs(sideways) > 0.15f && strafing_ == 0)))
            sidestep = sideways > 0 ? 1 : -1;
        strafe(sidestep);
        if (sidestep) ++strafeFrames;

        const bool aimed = !xrel && !yrel && !sidestep && std::abs(sideways) < 0.25f && std::abs(vertical) <= 0.6;
        if (!aimed || mouseHeld_ || gun->reloading() || gun->loaded <= 0 || w.clock().gameTime < nextShotAt_) return;
        // What the crosshair is on: the first thing the camera's centre ray meets that is not the robot.
        engine::GameObject* onCrosshair = nullptr;
        for (const auto& hit : engine::Physics::raycastAll(from, fwd, gun->range, false)) {
            engine::GameObject* g = hit.gameObject();
            if (!g || g->root() == robot) continue;
            onCrosshair = g;
            break;
        }
        if (!isUnder(onCrosshair, zombie)) {
            // Something stands in the way (the farm's car on its round): after a while try another zombie.
            if (++blockedFrames_ > 90) {
                passOverUntil_[zombie->path()] = w.clock().gameTime + 4;
                blockedFrames_ = 0;
            }
            return;
        }
        blockedFrames_ = 0;
        pushMouseButton(true);
        mouseHeld_ = true;
        mouseUpAt_ = frame_ + 2;
        shotFrames.push_back(frame_);
        nextShotAt_ = w.clock().gameTime + 1.0 / gun->fireRate + 0.2;
    }

    void freeCursor() {
        if (frame_ > overlayAt + 2 && engine::Cursor::lockState() != engine::CursorLockMode::Locked)
            phase_ = Phase::CloseOverlay;
    }

    void closeOverlay(engine::World& w) {
        engine::GameObject* panel = w.find("/Canvas/SuccessPanel");
        if (panel && panel->activeInHierarchy()) {
            successAt = frame_;
            phase_ = Phase::Done;
            return;
        }
        if (!crossClicked_) {
            click(w, "/Canvas/WinOverlay/CrossButton");
            crossClicked_ = true;
        }
    }

    engine::GameObject* nearestLivingZombie(engine::World& w, engine::Vec3 from, bool skipPassedOver) const {
        engine::GameObject* best = nullptr;
        float bestDistance = 0;
        for (engine::GameObject* g : w.findAllWithTag("Enemy")) {
            auto* health = g->getComponent<kits::CharacterHealth>();
            if (!g->activeInHierarchy() || !g->getComponent<kits::CharacterAI>() || !health || health->dead) continue;
            if (auto it = passOverUntil_.find(g->path());
                skipPassedOver && it != passOverUntil_.end() && w.clock().gameTime < it->second)
                continue;
            const float d = engine::distance(g->transform().position(), from);
            if (!best || d < bestDistance) best = g, bestDistance = d;
        }
        return best;
    }

    // High in the middle of the window, where no control lies.
    void clickIntoTheGame() {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = h_ * 8 / 9;
        e.motion.y = h_ / 4;
        SDL_PushEvent(&e);
        SDL_Event b{};
        b.type = SDL_MOUSEBUTTONDOWN;
        b.button.button = SDL_BUTTON_LEFT;
        b.button.state = SDL_PRESSED;
        b.button.clicks = 1;
        b.button.x = e.motion.x;
        b.button.y = e.motion.y;
        SDL_PushEvent(&b);
        mouseHeld_ = true;
        mouseUpAt_ = frame_ + 2;
    }

    void click(engine::World& w, const char* path) {
        pushClick(w, path, h_, true);
        clickPath_ = path;
        clickUpAt_ = frame_ + 2;
    }

    void tap(SDL_Keycode key) {
        pushKey(key, true);
        keysUpAt_[key] = frame_ + 2;
    }

    bool keyHeld(SDL_Keycode key) const { return keysUpAt_.count(key) > 0; }

    void strafe(int direction) {
        if (direction == strafing_) return;
        if (strafing_ > 0) pushKey(SDLK_d, false);
        if (strafing_ < 0) pushKey(SDLK_a, false);
        if (direction > 0) pushKey(SDLK_d, true);
        if (direction < 0) pushKey(SDLK_a, true);
        strafing_ = direction;
    }

    void releaseDue(engine::World& w) {
        if (mouseHeld_ && frame_ >= mouseUpAt_) {
            pushMouseButton(false);
            mouseHeld_ = false;
        }
        for (auto it = keysUpAt_.begin(); it != keysUpAt_.end();) {
            if (frame_ < it->second) {
                ++it;
                continue;
            }
            pushKey(it->first, false);
            it = keysUpAt_.erase(it);
        }
        if (clickPath_ && frame_ >= clickUpAt_) {
            pushClick(w, clickPath_, h_, false);
            clickPath_ = nullptr;
        }
    }

    int h_;
    Phase phase_ = Phase::Briefing;
    long long frame_ = 0;
    bool mouseHeld_ = false;
    long long mouseUpAt_ = 0;
    double nextShotAt_ = 0;
    int strafing_ = 0;
    int blockedFrames_ = 0;
    std::map<std::string, double> passOverUntil_;
    std::map<SDL_Keycode, long long> keysUpAt_;
    const char* clickPath_ = nullptr;
    long long clickUpAt_ = 0;
    bool crossClicked_ = false;
};

// The same game in a window on the offscreen driver, its input pushed as SDL events through the desktop input
// layer and its frames stepped by the real clock: the recording replays headless to the same world.
TEST(SessionReplayDesktop, OffscreenRecordingReplaysHeadless) {
    fs::path dir = freshDir("desktop");
    RemovedIfPassed cleanup{dir};
    storeLevel(dir / "data", 1);
    app::Options o = windowedOptions(dir, 240);
    const int h = 360;
    engine::DesktopBackend desktop(o.desktop, TWINFORM_SOURCE_CONTENT_DIR, o.frames);
    ScriptedBackend scripted(desktop, {
        {20, [&](engine::World& w) { pushClick(w, "/Canvas/MissionPanel/Box/CloseButton", h, true); }},
        {22, [&](engine::World& w) { pushClick(w, "/Canvas/MissionPanel/Box/CloseButton", h, false); }},
        {40, [](engine::World&) { pushKey(SDLK_d, true); }},
        {70, [](engine::World&) { pushKey(SDLK_d, false); }},
        // Escape (the pause key), then the pause button with the cursor free.
        {72, [](engine::World&) { pushKey(SDLK_ESCAPE, true); }},
        {74, [](engine::World&) { pushKey(SDLK_ESCAPE, false); }},
        {80, [&](engine::World& w) { pushClick(w, "/Canvas/HUD/PauseButton", h, true); }},
        {82, [&](engine::World& w) { pushClick(w, "/Canvas/HUD/PauseButton", h, false); }},
        {150, [&](engine::World& w) { pushClick(w, "/Canvas/PausePanel/Box/ResumeButton", h, true); }},
        {152, [&](engine::World& w) { pushClick(w, "/Canvas/PausePanel/Box/ResumeButton", h, false); }},
        {170, [](engine::World&) { pushKey(SDLK_SPACE, true); }},
        {175, [](engine::World&) { pushKey(SDLK_SPACE, false); }},
        // A gamepad as its controls map it: Y changes weapon, the left stick pushed forward moves.
        {180, [](engine::World&) { pushPad(SDL_CONTROLLER_BUTTON_Y, true); }},
        {182, [](engine::World&) { pushPad(SDL_CONTROLLER_BUTTON_Y, false); }},
        {190, [](engine::World&) { pushStick(SDL_CONTROLLER_AXIS_LEFTY, -32767); }},
        {210, [](engine::World&) { pushStick(SDL_CONTROLLER_AXIS_LEFTY, 0); }},
    });
    RecordedRun run = recordSession(o, scripted);
    ASSERT_EQ(run.code, 0);
    // The pause screen held the clock: the clicks reached the game.
    EXPECT_LT(run.gameTime, run.unscaledTime - 0.5);

    const std::string bytes = testsupport::readFile(dir / "session.jsonl");
    EXPECT_NE(bytes.find(R"({"type":"key_down","code":100})"), std::string::npos);
    EXPECT_NE(bytes.find(R"({"type":"button_down","name":"space"})"), std::string::npos);
    EXPECT_NE(bytes.find(R"("axes":{"move":[1.0,0.0]})"), std::string::npos);
    EXPECT_NE(bytes.find(R"({"type":"pointer_down","pointer":0,)"), std::string::npos);
    EXPECT_NE(bytes.find(R"({"type":"button_down","name":"weapon"})"), std::string::npos);
    EXPECT_NE(bytes.find(R"("axes":{"move":[0.0,1.0]})"), std::string::npos);
    json end = json::parse(readLines(dir / "session.jsonl").back());
    ProgramRun replay = twinform("--replay " + (dir / "session.jsonl").string() + " --headless --check --data-dir " +
                                 (dir / "data").string() + " --content-dir " + TWINFORM_SOURCE_CONTENT_DIR);
    EXPECT_EQ(replay.code, 0) << replay.output;
    EXPECT_NE(replay.output.find("World hash: " + end["hash"].get<std::string>()), std::string::npos) << replay.output;
}

// A gamepad button given to a control on the gamepad page is recorded as the press the page waited for, so the
// session replays to the same stored button.
TEST(SessionReplayDesktop, AGamepadButtonGivenOnTheGamepadPageReplays) {
    fs::path dir = freshDir("pad-rebind");
    RemovedIfPassed cleanup{dir};
    app::Options o = windowedOptions(dir, 90);
    o.startScene = "MainMenu";
    const int h = 360;
    engine::DesktopBackend desktop(o.desktop, TWINFORM_SOURCE_CONTENT_DIR, o.frames);
    auto clickAt = [&](long long frame, const char* path) {
        return std::multimap<long long, std::function<void(engine::World&)>>{
            {frame, [=](engine::World& w) { pushClick(w, path, h, true); }},
            {frame + 2, [=](engine::World& w) { pushClick(w, path, h, false); }}};
    };
    std::multimap<long long, std::function<void(engine::World&)>> steps;
    for (auto [frame, path] : {std::pair<long long, const char*>{10, "/Canvas/MainMenu/SettingsButton"},
                               {20, "/Canvas/SettingsPanel/Box/Controls/Choice"},
                               {30, "/Canvas/ControlsPanel/Box/GamepadButton"},
                               {40, "/Canvas/GamepadPanel/Box/JetFire/Button"}})
        steps.merge(clickAt(frame, path));
    steps.insert({50, [](engine::World&) { pushPad(SDL_CONTROLLER_BUTTON_Y, true); }});
    steps.insert({52, [](engine::World&) { pushPad(SDL_CONTROLLER_BUTTON_Y, false); }});
    ScriptedBackend scripted(desktop, std::move(steps));
    RecordedRun run = recordSession(o, scripted, [](engine::World& w) {
        EXPECT_EQ(engine::Controls::table().padButtonNames("jet fire"), "Y");
        EXPECT_TRUE(w.find("/Canvas/GamepadPanel")->activeSelf());
    });
    engine::Controls::table() = engine::InputBindings();
    ASSERT_EQ(run.code, 0);
    const std::string bytes = testsupport::readFile(dir / "session.jsonl");
    EXPECT_NE(bytes.find(R"({"type":"pad_down","button":3})"), std::string::npos);

    ProgramRun replay = twinform("--replay " + (dir / "session.jsonl").string() + " --headless --check --data-dir " +
                                 (dir / "data").string() + " --content-dir " + TWINFORM_SOURCE_CONTENT_DIR);
    EXPECT_EQ(replay.code, 0) << replay.output;
    EXPECT_NE(replay.output.find("  Gamepad.jet fire = "), std::string::npos) << replay.output;
    EXPECT_NE(replay.output.find("  Gamepad.change weapon = "), std::string::npos) << replay.output;
}

// Level 1 played to a win in a window on the offscreen driver, every input an SDL event through the desktop
// input layer (the player above), paced like a player's window; the recording replays headless to the same
// world and the same win, and with its first fire press taken out the check names the second that press was in.
TEST(SessionReplayDesktop, Level1WonByInputReplaysAndAnUnfiredShotPartsAtItsSecond) {
    fs::path dir = freshDir("level1win");
    RemovedIfPassed cleanup{dir};
    storeLevel(dir / "data", 1);
    // A minute at 60 frames a second: far longer than the win takes, so a player who cannot win ends anyway.
    app::Options o = windowedOptions(dir, 3600);
    engine::DesktopBackend desktop(o.desktop, TWINFORM_SOURCE_CONTENT_DIR, o.frames);
    Level1Player player(360);
    ScriptedBackend scripted(desktop, [&](engine::World& w, long long frame) { player(w, frame); });
    bool successShown = false;
    int kills = -1;
    RecordedRun run = recordSession(o, scripted, [&](engine::World& w) {
        engine::GameObject* panel = w.find("/Canvas/SuccessPanel");
        successShown = panel && panel->activeInHierarchy();
        kills = MissionHandler::robotCount;
    });
    ASSERT_EQ(run.code, 0);
    // Won: both zombies of the level down, the next level unlocked in the player's settings, the success screen
    // up; then the player quit.
    EXPECT_EQ(kills, 2);
    EXPECT_TRUE(successShown);
    {
        engine::SqlitePrefsStore store((dir / "data" / "settings.sqlite3").string());
        auto lock = store.get("LevelLock");
        ASSERT_TRUE(lock.has_value());
        EXPECT_EQ(std::get<int>(*lock), 2);
    }
    ASSERT_GT(player.successAt, 0);
    ASSERT_GE(player.shotFrames.size(), 2u);
    EXPECT_GT(player.turns, 0);
    std::printf("level 1 won: play from frame %lld, shots at frames", player.huntFrom);
    for (long long f : player.shotFrames) std::printf(" %lld", f);
    std::printf(", win overlay's close button at frame %lld, success screen at frame %lld; %d turning frames, %d "
                "sidestep frames; %.2f s of game time, %.2f s unscaled\n",
                player.overlayAt, player.successAt, player.turns, player.strafeFrames, run.gameTime, run.unscaledTime);

    const fs::path file = dir / "session.jsonl";
    auto lines = readLines(file);
    json end = json::parse(lines.back());
    ASSERT_EQ(end["type"], "end");
    // The quit came before the frame it was pushed for.
    EXPECT_EQ(end["frames"], player.successAt + 29);
    const std::string bytes = testsupport::readFile(file);
    EXPECT_NE(bytes.find(R"("axes":{"aim":[)"), std::string::npos);
    EXPECT_NE(bytes.find(R"({"type":"mouse_down","button":0},{"type":"button_down","name":"fire"})"),
              std::string::npos);

    const std::string where =
        " --headless --data-dir " + (dir / "data").string() + " --content-dir " + TWINFORM_SOURCE_CONTENT_DIR;
    ProgramRun replay = twinform("--replay " + file.string() + where + " --check");
    EXPECT_EQ(replay.code, 0) << replay.output;
    EXPECT_NE(replay.output.find("Replayed frames: " + std::to_string(end["frames"].get<long long>()) + "\n"),
              std::string::npos)
        << replay.output;
    EXPECT_NE(replay.output.find("Scene: GamePlay\n"), std::string::npos) << replay.output;
    EXPECT_NE(replay.output.find("  LevelLock = 2 (int)\n"), std::string::npos) << replay.output;
    EXPECT_NE(replay.output.find("World hash: " + end["hash"].get<std::string>() + "\n"), std::string::npos)
        << replay.output;
    EXPECT_NE(replay.output.find("Check: the replay matches the recording\n"), std::string::npos) << replay.output;

    // The same session played in a window with SDL's disk audio driver: the shots, hits and kills are heard,
    // and what reached the device is float stereo within full scale.
    const fs::path audio = dir / "audio.raw";
#if defined(__SANITIZE_ADDRESS__)
    const std::string asan = "ASAN_OPTIONS=detect_leaks=0 ";
#else
    const std::string asan;
#endif
    ProgramRun heard = testsupport::runShell("env " + asan + "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                             audio.string() + " " + TWINFORM_BIN_DIR + "/twinform --replay " + file.string() +
                                             " --data-dir " + (dir / "data").string() + " --content-dir " +
                                             TWINFORM_SOURCE_CONTENT_DIR + " 2>&1");
    EXPECT_EQ(heard.code, 0) << heard.output;
    EXPECT_EQ(heard.output.find("No audio device"), std::string::npos) << heard.output;
    const std::string raw = testsupport::readFile(audio);
    std::size_t loud = 0, beyond = 0;
    for (std::size_t i = 0; i + 4 <= raw.size(); i += 4) {
        float v = 0;
        std::memcpy(&v, raw.data() + i, 4);
        loud += std::fabs(v) > 0.01f;
        beyond += !(std::fabs(v) <= 1.0f);
    }
    EXPECT_GT(raw.size(), 44100u * 8) << "a second of stereo float at least";
    EXPECT_GT(loud, 4410u) << raw.size() << " bytes";
    EXPECT_EQ(beyond, 0u);
    std::printf("windowed replay on the disk audio driver: %zu bytes, %zu samples above 0.01\n", raw.size(), loud);

    // The first shot's fire press left out: the gun keeps its round and the world parts in that shot's second.
    const long long shot = player.shotFrames.front();
    std::size_t at = 0;
    json frame = lineOfFrame(lines, shot, at);
    ASSERT_TRUE(frame.contains("events"));
    json kept = json::array();
    for (const auto& e : frame["events"])
        if (e != json({{"type", "button_down"}, {"name", "fire"}})) kept.push_back(e);
    ASSERT_EQ(kept.size() + 1, frame["events"].size()) << frame.dump();
    frame["events"] = kept;
    lines[at] = frame.dump();
    writeLines(dir / "unfired.jsonl", lines);
    ProgramRun edited = twinform("--replay " + (dir / "unfired.jsonl").string() + where + " --check");
    EXPECT_EQ(edited.code, 1) << edited.output;
    const long long expected = firstHashFrameFrom(lines, shot);
    ASSERT_GE(expected, shot);
    EXPECT_NE(edited.output.find("the per-second hashes first part at frame " + std::to_string(expected) + "\n"),
              std::string::npos)
        << "shot at frame " << shot << "\n" << edited.output;
    // Two rounds won it; one round fired kills one zombie at most: no win.
    if (player.shotFrames.size() == 2) {
        EXPECT_EQ(edited.output.find("  LevelLock = 2 (int)\n"), std::string::npos) << edited.output;
    }
    std::printf("fire press of frame %lld left out: the check names frame %lld\n", shot, expected);
}

}  // namespace
