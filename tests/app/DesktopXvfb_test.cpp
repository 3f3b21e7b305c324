// The game in a real X window (Xvfb) driven by real mouse and key events (xdotool): the X server, SDL's X11
// driver, the desktop input and the engine's UI all take part.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <variant>

#include "platform/engine/prefs/SqlitePrefsStore.h"
#include "support/Sanitizers.h"
#include "support/FileText.h"
#include "support/ShellCommand.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {
bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

testsupport::CommandResult run(const std::string& command) { return testsupport::runShell(command + " 2>&1"); }

// How many lines of `text` are exactly `line`, or start with it when `prefix`.
int linesOf(const std::string& text, const std::string& line, bool prefix = false) {
    int n = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (prefix ? l.rfind(line, 0) == 0 : l == line) ++n;
    return n;
}

std::string singleQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Calls `done` until it holds or `timeout` has passed, doing `step` before each later look.
bool keepTrying(Clock::duration timeout, Clock::duration every, const std::function<bool()>& done,
                const std::function<void()>& step = {}) {
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= end) return false;
        if (step) step();
        std::this_thread::sleep_for(every);
    }
    return true;
}

// One program started through the shell in the background, its output in a file. Ended (by its own id) when
// the test ends early.
class Background {
public:
    // `holdInput`: its standard input is a pipe this object keeps open until closeInput().
    bool start(const std::string& command, const fs::path& output, bool holdInput) {
        int fds[2] = {-1, -1};
        if (holdInput && ::pipe2(fds, O_CLOEXEC) != 0) return false;
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            if (holdInput)
                ::dup2(fds[0], 0);
            else if (int null = ::open("/dev/null", O_RDONLY); null >= 0)
                ::dup2(null, 0);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (holdInput) {
            ::close(fds[0]);
            input_ = fds[1];
        }
        return true;
    }
    void closeInput() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
    }
    bool running() {
        if (pid_ <= 0 || exit_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    // The exit status, once it has ended within `timeout`.
    std::optional<int> waitFor(Clock::duration timeout) {
        keepTrying(timeout, 50ms, [&] { return !running(); });
        return exit_;
    }
    // `grace`: how long it may take to end on its own once its input is closed.
    void stop(Clock::duration grace = 0s) {
        closeInput();
        if (!running() || waitFor(grace)) return;
        ::kill(pid_, SIGTERM);
        if (!waitFor(5s)) {
            ::kill(pid_, SIGKILL);
            waitFor(5s);
        }
    }
    ~Background() { stop(); }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    std::optional<int> exit_;
};

// An X server of its own for one test: xvfb-run holds it for as long as the command it runs reads its standard
// input, so closing that pipe (also when the test process dies) takes the server down.
class XServer {
public:
    bool open(const fs::path& dir, std::string& why) {
        const fs::path where = dir / "display";
        // Tests running at the same time may pick the same free display number; the loser starts again.
        for (int attempt = 1; attempt <= 4; ++attempt) {
            fs::remove(where);
            const std::string command =
                "exec xvfb-run -a -s '-screen 0 1280x720x24' sh -c 'printf \"%s\\n%s\\n\" \"$DISPLAY\" "
                "\"$XAUTHORITY\" > " + where.string() + ".part && mv " + where.string() + ".part " +
                where.string() + " && exec cat > /dev/null'";
            server_.stop(5s);
            if (!server_.start(command, dir / ("xvfb-run." + std::to_string(attempt) + ".out"), true)) {
                why = "cannot start xvfb-run";
                return false;
            }
            if (keepTrying(20s, 50ms, [&] { return fs::exists(where) || !server_.running(); }) && fs::exists(where)) {
                std::istringstream in(testsupport::readFile(where));
                std::string display, authority;
                std::getline(in, display);
                std::getline(in, authority);
                env_ = "DISPLAY=" + singleQuoted(display) + " XAUTHORITY=" + singleQuoted(authority);
                return true;
            }
            why = testsupport::readFile(dir / ("xvfb-run." + std::to_string(attempt) + ".out"));
        }
        return false;
    }
    // Variable settings that put a program on this server.
    const std::string& env() const { return env_; }
    // Any one command that takes longer has hung.
    testsupport::CommandResult xdotool(const std::string& args) const {
        return run(env_ + " timeout 30 xdotool " + args);
    }
    ~XServer() { server_.stop(5s); }

private:
    Background server_;
    std::string env_;
};

// A stored integer of the settings file, read as the game would read it at start-up.
std::optional<int> storedInt(const fs::path& settings, const std::string& key) {
    if (!fs::exists(settings)) return std::nullopt;
    engine::SqlitePrefsStore store(settings);
    auto v = store.get(key);
    if (!v || !std::holds_alternative<int>(*v)) return std::nullopt;
    return std::get<int>(*v);
}

// Mesa's GL driver is unloaded before the leak check: its allocations would show as unknown leaks.
const char* const kLeakCheck = kAddressSanitized ? "ASAN_OPTIONS=detect_leaks=0 " : "";
}  // namespace

TEST(DesktopXvfb, AClickOnTheQuitButtonWithRealXEventsEndsTheGameCleanly) {
    if (!have("xvfb-run") || !have("xdotool")) GTEST_SKIP() << "xvfb-run and xdotool are not installed (./go test installs them)";
    fs::path dir = fs::temp_directory_path() / ("tf-xvfb-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string log = (dir / "game.out").string();
    // The game runs until something quits it; the script clicks the button in the middle of the window, then
    // keeps clicking for up to 20 seconds for the game to end on its own.
    const fs::path script = dir / "play.sh";
    std::ofstream(script) << "env -u SDL_VIDEODRIVER " << kLeakCheck << "SDL_AUDIODRIVER=dummy " << TWINFORM_BIN_DIR << "/twinform --data-dir "
                          << dir.string() << " --content-dir " << TWINFORM_FIXTURES_DIR
                          << "/desktop --scene QuitButton --window 640x360 > " << log << " 2>&1 &\n"
                          << "pid=$!\n"
                          << "wid=$(xdotool search --sync --onlyvisible --name Twinform | head -n 1)\n"
                          // The window can show before the scene's first frame on a busy machine, so the
                          // click is repeated until the game has ended.
                          << "i=0\n"
                          << "while kill -0 $pid 2>/dev/null && [ $i -lt 40 ]; do\n"
                          << "  xdotool key --window $wid Escape\n"
                          << "  xdotool mousemove --window $wid 320 180 click 1\n"
                          << "  sleep 0.5; i=$((i+1))\n"
                          << "done\n"
                          << "if kill -0 $pid 2>/dev/null; then kill $pid; echo still running; exit 3; fi\n"
                          << "wait $pid\n"
                          << "echo game exit $?\n";
    testsupport::CommandResult r = run("xvfb-run -a -s \"-screen 0 1280x720x24\" sh " + script.string());
    const std::string game = testsupport::readFile(log);
    EXPECT_EQ(r.code, 0) << r.output << "\n" << game;
    EXPECT_NE(r.output.find("game exit 0"), std::string::npos) << r.output << "\n" << game;
    EXPECT_NE(game.find("Window 640x360 (x11"), std::string::npos) << game;
    fs::remove_all(dir);
}

// A fresh player (new data folder, no network) starts the game at build position 0 and, with nothing but
// clicks and keys, accepts the consent screen and the privacy notice, waits out the loading bar, presses Play,
// picks level mode and level 1, waits out the mission's loading bar, closes the briefing, walks and fires,
// pauses, goes home and quits from the main menu's exit prompt.
//
// The window is 1280x720, the canvases' reference resolution, so canvas units are pixels: a point is the
// element's anchor in the window plus its anchoredPosition, with y counted upwards from the bottom (the window's
// y runs downwards from the top, hence 720 - y). Each position below names the RectTransform it comes from.
//
// Each step waits on something the game leaves behind instead of a fixed time: a stored setting (written at
// once, so a fresh read of the file shows it), or a line of its terminal output. A click can land before a
// scene has drawn its first frame on a busy machine, so a step's clicks repeat until its effect shows; every
// position was chosen so that a repeated click, landing on the screen that follows, hits no button there.
TEST(DesktopXvfb, AFreshPlayerGoesFromConsentThroughTheMenusIntoLevelOneWithRealKeysAndClicks) {
    if (!have("xvfb-run") || !have("xdotool")) GTEST_SKIP() << "xvfb-run and xdotool are not installed (./go test installs them)";
    const fs::path dir = fs::temp_directory_path() / ("tf-xvfb-play-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path data = dir / "data";
    const fs::path settings = data / "settings.sqlite3";
    const fs::path out = dir / "game.out";
    const auto started = Clock::now();
    // The player's flow, not the house ads: an interstitial over the level selection or the pause panel would
    // take the clicks for a few seconds (the ads have tests of their own).
    fs::create_directories(data);
    engine::SqlitePrefsStore(settings).set("HideAds", 1);

    XServer x;
    std::string why;
    ASSERT_TRUE(x.open(dir, why)) << "no X server from xvfb-run: " << why;

    // No network: the consent pages and the publisher's texts are files of the content folder, read the same.
    // Two rasteriser threads and a frame cap keep the game a fair neighbour of the tests running beside it.
    Background game;
    const std::string command = "exec env -u SDL_VIDEODRIVER " + x.env() + " " + kLeakCheck +
                                "SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 " +
                                singleQuoted(std::string(TWINFORM_BIN_DIR) + "/twinform") + " --offline --data-dir " +
                                singleQuoted(data.string()) + " --content-dir " +
                                singleQuoted(TWINFORM_SOURCE_CONTENT_DIR) + " --window 1280x720 --fps-cap 60 --verbose";
    ASSERT_TRUE(game.start(command, out, false));
    auto output = [&] { return testsupport::readFile(out); };
    auto failure = [&](const char* step) {
        return std::string(step) + " (game " + (game.running() ? "running" : "ended") + ")\n" + output();
    };

    testsupport::CommandResult found = x.xdotool("search --sync --onlyvisible --name '^Twinform$'");
    const std::string window = found.output.substr(0, found.output.find('\n'));
    ASSERT_TRUE(found.code == 0 && !window.empty()) << found.output << failure("no game window");
    // With no window manager, keys go to the window with the input focus.
    x.xdotool("windowfocus " + window);
    auto click = [&](int px, int py) {
        x.xdotool("mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py) + " click 1");
    };
    auto key = [&](const char* name) { x.xdotool(std::string("key ") + name); };
    auto stored = [&](const char* k) { return storedInt(settings, k); };

    // Consent (position 0): page 1 comes up once its image has loaded. OK is /Canvas/ConsentPage1/OkButton:
    // anchor and pivot top left, anchoredPosition (900, -450), size 220x68, so its middle is (1010, 484).
    ASSERT_TRUE(keepTrying(30s, 500ms, [&] { return stored("ConsentAd") == 1; }, [&] { click(1010, 484); }))
        << failure("consent not given");

    // Loading (position 1), 6 seconds after the splash: /Canvas/Privacy/Box is centred at (0, 20) from the
    // middle, its AcceptButton at (0, -115) in it: (640, 360 - 20 + 115) = (640, 455).
    ASSERT_TRUE(keepTrying(30s, 500ms, [&] { return stored("PrivacyPolicy") == 1; }, [&] { click(640, 455); }))
        << failure("privacy notice not accepted");

    // The ten-second bar goes on to MainMenu (position 5). Each scene's ad facade starts the mediation (with
    // --verbose the terminal shows the publisher layer's lines): the consent screen, the loading screen, the menu.
    ASSERT_TRUE(keepTrying(30s, 200ms, [&] { return linesOf(output(), "Ad mediation initialised") >= 3; }))
        << failure("main menu not reached");

    // Main menu: /Canvas/MainMenu/PlayButton at (0, 20) from the middle: (640, 340). The level selection screen
    // stores the first unlocked level when it starts ("storymodeLock" follows it and is read after the exit).
    // (640, 340) there lies between the two mode buttons.
    ASSERT_TRUE(keepTrying(20s, 500ms, [&] { return stored("LevelLock") == 1; }, [&] { click(640, 340); }))
        << failure("level selection not reached");

    // Level selection: /Canvas/ModeSelection/LevelModeButton at (-230, -10), 400x270: (410, 370); then
    // /Canvas/LevelPanel/Level01 at (-380, 95), 150x150: (260, 265). The mission load logs its progress once.
    // (410, 370) on the level panel falls between its two rows; (260, 265) on the mode panel is level mode again.
    ASSERT_TRUE(keepTrying(20s, 600ms, [&] { return linesOf(output(), "Pro :", true) >= 1; }, [&] {
        click(410, 370);
        std::this_thread::sleep_for(300ms);
        click(260, 265);
    })) << failure("level 1 not picked");
    EXPECT_EQ(stored("CurrentLevel"), 1);

    // The loading panel's ten-second bar, then GamePlay (position 3) sets up level 1.
    ASSERT_TRUE(keepTrying(40s, 200ms, [&] { return linesOf(output(), "global value1") >= 1; }))
        << failure("level 1 not started");

    // The briefing: /Canvas/MissionPanel/Box/CloseButton at (0, -150), 240x70: (640, 510). Closing it shows the
    // play screen, and the click locks the cursor. W walks; a click fires (the locked cursor sends it to the
    // gun, not the UI). Escape, the pause key, opens the pause panel and frees the cursor, which stays free while
    // the game is paused; then /Canvas/PausePanel/Box/HomeButton at (0, -140), 220x64: (640, 500). Home loads
    // MainMenu, whose ad facade says so. If a key or click was lost, the next round's land where they still
    // help: on the pause panel (640, 510) is Home too; on the play screen (640, 500) and (640, 510) hit no button
    // (a shot at most), and an Escape that resumed is followed by one that pauses. Walking and the shot leave
    // nothing to read back; the pause screen only opens once the briefing was closed.
    bool firstRound = true;
    // The level selection's and the mission's facades come between: the menu's is the sixth.
    auto home = [&] { return linesOf(output(), "Ad mediation initialised") >= 6; };
    ASSERT_TRUE(keepTrying(30s, 500ms, home, [&] {
        click(640, 510);
        std::this_thread::sleep_for(400ms);
        if (firstRound) {
            firstRound = false;
            x.xdotool("keydown w sleep 0.5 keyup w");
            click(640, 300);
            std::this_thread::sleep_for(300ms);
        }
        if (home()) return;
        key("Escape");
        std::this_thread::sleep_for(400ms);
        click(640, 500);
    })) << failure("main menu not reached from the mission's pause panel");
    EXPECT_TRUE(game.running()) << failure("game ended in the mission");

    // Main menu: /Canvas/MainMenu/ExitButton (anchor top right, (-90, -50), 140x56): (1190, 50), then
    // /Canvas/ExitPanel/Box/YesButton at (-110, -70), 180x64, at its left part (480, 430), clear of the pause
    // panel's Restart (x 530 to 750).
    std::optional<int> code;
    ASSERT_TRUE(keepTrying(20s, 500ms, [&] { return (code = game.waitFor(0s)).has_value(); }, [&] {
        click(1190, 50);
        std::this_thread::sleep_for(400ms);
        click(480, 430);
    })) << failure("game did not quit from the exit prompt");

    const std::string said = output();
    EXPECT_EQ(*code, 0) << said;
    EXPECT_NE(said.find("Window 1280x720 (x11"), std::string::npos) << said;
    // Steps in order: consent, main menu, the pick, level 1, main menu again.
    const auto at = [&](const std::string& line, std::size_t from = 0) { return said.find("\n" + line, from); };
    const std::size_t consent = at("ShowSmartBanner"), menu = at("Ad mediation initialised", consent),
                      pick = at("Pro :", menu), level = at("global value1", pick),
                      back = at("Ad mediation initialised", level);
    EXPECT_TRUE(consent != std::string::npos && menu != std::string::npos && pick != std::string::npos &&
                level != std::string::npos && back != std::string::npos)
        << said;
    // Everything the flow stored is in the file after the exit.
    EXPECT_EQ(stored("ConsentAd"), 1);
    EXPECT_EQ(stored("PrivacyPolicy"), 1);
    EXPECT_EQ(stored("LevelLock"), 1);
    EXPECT_EQ(stored("storymodeLock"), 11);
    EXPECT_EQ(stored("CurrentLevel"), 1);
    EXPECT_TRUE(fs::exists(data / "twinform.log"));
    const auto seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("The flow took %.1f s\n", seconds);
    if (!HasFailure()) fs::remove_all(dir);
}

// The hangar and a mission with real X events: the hangar's Back button and Escape each lead to the main menu
// (whose ad facade says so in the log), and in a mission in play a second window given the focus opens the
// pause screen.
TEST(DesktopXvfb, TheHangarGoesBackOnItsButtonAndEscapeAndAMissionPausesWhenTheFocusGoes) {
    if (!have("xvfb-run") || !have("xdotool") || !have("xmessage"))
        GTEST_SKIP() << "xvfb-run, xdotool and xmessage are not installed (./go test installs them)";
    const fs::path dir = fs::temp_directory_path() / ("tf-xvfb-hangar-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    {
        engine::SqlitePrefsStore store((dir / "data" / "settings.sqlite3").string());
        store.set("CurrentLevel", 1);
        store.set("LevelLock", 1);
        store.set("HideAds", 1);  // no house banner strip or interstitial in the way of the clicks
    }
    XServer x;
    std::string why;
    ASSERT_TRUE(x.open(dir, why)) << "no X server from xvfb-run: " << why;
    auto startGame = [&](Background& game, const char* scene, const fs::path& out) {
        const std::string command = "exec env -u SDL_VIDEODRIVER " + x.env() + " " + kLeakCheck +
                                    "SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 " +
                                    singleQuoted(std::string(TWINFORM_BIN_DIR) + "/twinform") +
                                    " --offline --data-dir " + singleQuoted((dir / "data").string()) +
                                    " --content-dir " + singleQuoted(TWINFORM_SOURCE_CONTENT_DIR) +
                                    " --window 1280x720 --fps-cap 30 --verbose --scene " + scene;
        EXPECT_TRUE(game.start(command, out, false));
        testsupport::CommandResult found = x.xdotool("search --sync --onlyvisible --name '^Twinform$'");
        const std::string window = found.output.substr(0, found.output.find('\n'));
        EXPECT_FALSE(window.empty()) << found.output;
        x.xdotool("windowfocus " + window);
        return window;
    };

    {
        Background game;
        const fs::path out = dir / "hangar.out";
        const std::string w = startGame(game, "Hangar", out);
        // Every scene's ad facade starts the mediation once (its line shows with --verbose): the hangar's first.
        auto scenes = [&] { return linesOf(testsupport::readFile(out), "Ad mediation initialised"); };
        ASSERT_TRUE(keepTrying(20s, 200ms, [&] { return scenes() >= 1; })) << testsupport::readFile(out);
        // Back, bottom left: (-530, -310) from the middle, so (110, 670); the main menu's facade is the second.
        ASSERT_TRUE(keepTrying(20s, 700ms, [&] { return scenes() >= 2; }, [&] {
            x.xdotool("mousemove --window " + w + " 110 670 click 1");
        })) << testsupport::readFile(out);
        // The main menu's Hangar button, (-90, -75) from the middle: (550, 435); then Escape in the hangar.
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(keepTrying(20s, 1000ms, [&] { return scenes() >= 3; }, [&] {
            x.xdotool("mousemove --window " + w + " 550 435 click 1");
        })) << testsupport::readFile(out);
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(keepTrying(20s, 1000ms, [&] { return scenes() >= 4; }, [&] { x.xdotool("key Escape"); }))
            << testsupport::readFile(out);
        game.stop(1s);
    }
    {
        Background game;
        const fs::path out = dir / "mission.out";
        const std::string w = startGame(game, "GamePlay", out);
        // Start on the briefing: (0, -150) from the middle, (640, 510); it locks the cursor for the look.
        ASSERT_TRUE(keepTrying(20s, 500ms, [&] { return linesOf(testsupport::readFile(out), "global value1") >= 1; }));
        std::this_thread::sleep_for(1s);
        x.xdotool("mousemove --window " + w + " 640 510 click 1");
        std::this_thread::sleep_for(1s);
        Background other;
        ASSERT_TRUE(other.start("exec env " + x.env() + " xmessage -name Other -geometry 400x200+100+100 other",
                                dir / "other.out", false));
        testsupport::CommandResult found = x.xdotool("search --sync --onlyvisible --name '^Other$'");
        const std::string second = found.output.substr(0, found.output.find('\n'));
        ASSERT_FALSE(second.empty()) << found.output;
        ASSERT_TRUE(keepTrying(15s, 500ms,
                               [&] { return linesOf(testsupport::readFile(out), "Paused: the window lost the focus") >= 1; },
                               [&] { x.xdotool("windowraise " + second + " windowfocus " + second); }))
            << testsupport::readFile(out);
        other.stop();
        game.stop(1s);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
