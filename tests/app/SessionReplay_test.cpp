// Recording a played session of the real game and replaying it with the twinform program: headless and
// through the desktop input layer on the offscreen video driver, an edited event, bad files, a killed recorder.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/replay/SessionRecorder.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/VirtualAxes.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/prefs/SqlitePrefsStore.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/world/World.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct ProgramRun {
    int code;
    std::string output;
};

ProgramRun twinform(const std::string& args) {
    std::string cmd = "(exec " + std::string(TWINFORM_BIN_DIR) + "/twinform " + args + ") 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = ::pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

fs::path freshDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("tf-replay-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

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

std::string fileBytes(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The player's data folder with a stored level, as a player who reached level 1 has it.
void storeLevel(const fs::path& dataDir, int level) {
    fs::create_directories(dataDir);
    engine::SqlitePrefsStore store((dataDir / "settings.sqlite3").string());
    store.set("LevelLock", 1);
    store.set("CurrentLevel", level);
}

// Runs scripted actions before given frames' events are polled, then the backend's own polling.
class ScriptedBackend : public engine::Backend {
public:
    ScriptedBackend(engine::Backend& inner, std::multimap<long long, std::function<void(engine::World&)>> steps)
        : inner_(inner), steps_(std::move(steps)) {}
    const char* name() const override { return inner_.name(); }
    bool open(std::string& error) override { return inner_.open(error); }
    double nextFrameStep() override { return inner_.nextFrameStep(); }
    bool pollEvents(engine::World& world) override {
        ++frame_;
        auto [a, b] = steps_.equal_range(frame_);
        for (auto it = a; it != b; ++it) it->second(world);
        return inner_.pollEvents(world);
    }
    void present(engine::World& world) override { inner_.present(world); }
    engine::LinkOpener* linkOpener() override { return inner_.linkOpener(); }

private:
    engine::Backend& inner_;
    std::multimap<long long, std::function<void(engine::World&)>> steps_;
    long long frame_ = 0;
};

struct RecordedRun {
    int code = -1;
    double gameTime = 0, unscaledTime = 0;
    std::string scene;
};

// The game as `twinform --record FILE` runs it, on the given backend.
RecordedRun recordSession(app::Options o, engine::Backend& backend) {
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
    EXPECT_NE(fileBytes(dir_ / "session.jsonl").find(R"({"type":"setting","key":"CurrentLevel","int":1})"), std::string::npos);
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
    const std::string before = fileBytes(settings);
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
    EXPECT_EQ(fileBytes(settings), before);
    EXPECT_EQ(fs::last_write_time(settings), stamp);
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
         ":" + std::to_string(lines.size()) + ": truncated: the line is cut off"},
        {"unknown-object",
         [&](std::vector<std::string> l) {
             json j = tap;
             j["events"][0]["target"] = "/Canvas/NoSuchPanel";
             l[tapLine] = j.dump();
             std::string s;
             for (auto& x : l) s += x + "\n";
             return s;
         },
         "bad recording: frame 30: an event names an unknown object \"/Canvas/NoSuchPanel\""},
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
TEST(SessionReplayKill, KilledRecorderLeavesCompleteFrames) {
    fs::path dir = freshDir("kill");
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
    const std::string bytes = fileBytes(file);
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

// The same game in a window on the offscreen driver, its input pushed as SDL events through the desktop input
// layer and its frames stepped by the real clock: the recording replays headless to the same world.
TEST(SessionReplayDesktop, OffscreenRecordingReplaysHeadless) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::path dir = freshDir("desktop");
    storeLevel(dir / "data", 1);
    app::Options o = gameOptions(dir, 240);
    o.headless = false;
    o.desktop.width = 640;
    o.desktop.height = 360;
    o.desktop.vsync = false;
    // Paced like a player's window, so the paused stretch lasts real time on a fast, idle machine too.
    o.desktop.fpsCap = 60;
    const int h = 360;
    engine::DesktopBackend desktop(o.desktop, TWINFORM_SOURCE_CONTENT_DIR, o.frames);
    ScriptedBackend scripted(desktop, {
        {20, [&](engine::World& w) { pushClick(w, "/Canvas/MissionPanel/Box/CloseButton", h, true); }},
        {22, [&](engine::World& w) { pushClick(w, "/Canvas/MissionPanel/Box/CloseButton", h, false); }},
        {40, [](engine::World&) { pushKey(SDLK_d, true); }},
        {70, [](engine::World&) { pushKey(SDLK_d, false); }},
        // Closing the briefing locked the cursor; Escape frees it for the pause button.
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

    const std::string bytes = fileBytes(dir / "session.jsonl");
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

}  // namespace
