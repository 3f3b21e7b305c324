// The game in a real X window (Xvfb) driven by real mouse and key events (xdotool): the X server, SDL's X11
// driver, the desktop input and the engine's UI all take part.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

struct Result {
    int code;
    std::string out;
};

Result run(const std::string& command) {
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = ::pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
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
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's GL driver is unloaded before the leak check: its allocations would show as unknown leaks.
    const char* leakCheck = "ASAN_OPTIONS=detect_leaks=0 ";
#else
    const char* leakCheck = "";
#endif
    std::ofstream(script) << "env -u SDL_VIDEODRIVER " << leakCheck << "SDL_AUDIODRIVER=dummy " << TWINFORM_BIN_DIR << "/twinform --data-dir "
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
    Result r = run("xvfb-run -a -s \"-screen 0 1280x720x24\" sh " + script.string());
    std::ifstream in(log);
    std::stringstream game;
    game << in.rdbuf();
    EXPECT_EQ(r.code, 0) << r.out << "\n" << game.str();
    EXPECT_NE(r.out.find("game exit 0"), std::string::npos) << r.out << "\n" << game.str();
    EXPECT_NE(game.str().find("Window 640x360 (x11"), std::string::npos) << game.str();
    fs::remove_all(dir);
}
