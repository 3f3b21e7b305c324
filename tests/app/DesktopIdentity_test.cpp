// The game's window on a real X server (Xvfb) as a desktop sees it: its class matches the desktop entry's
// StartupWMClass, it carries the game's icon (_NET_WM_ICON), and a real F12 key press saves a screenshot into
// the pictures folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/FileText.h"
#include "support/Sanitizers.h"
#include "support/ShellCommand.h"

namespace fs = std::filesystem;

namespace {
// The shell's command -v exits with 0 only when it finds the program; its output is discarded to
// keep the test log readable.
bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}
}  // namespace

TEST(DesktopIdentity, TheWindowHasTheDesktopEntrysClassTheGamesIconAndF12SavesAScreenshot) {
    if (!have("xvfb-run") || !have("xdotool") || !have("xprop"))
        GTEST_SKIP() << "xvfb-run, xdotool and xprop are not installed (./go test installs them)";
    const fs::path dir = fs::temp_directory_path() / ("tf-identity-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path pictures = dir / "pictures";
    const std::string log = (dir / "game.out").string();
    const fs::path script = dir / "look.sh";
    // The game runs in the background with its output in its own log, so the script's output holds
    // just what the tools print. F12 is sent up to 40 times, a quarter of a second apart, until a
    // file appears, as an early press may go unnoticed. Waiting after the kill lets the game
    // finish before its log is read. The temporary stream closes at the end of this statement, so
    // the script is complete before it is run.
    std::ofstream(script) << "XDG_PICTURES_DIR=" << pictures.string() << " env -u SDL_VIDEODRIVER "
                          << (kAddressSanitized ? "ASAN_OPTIONS=detect_leaks=0 " : "") << "SDL_AUDIODRIVER=dummy "
                          << TWINFORM_BIN_DIR << "/twinform --data-dir " << dir.string() << " --content-dir "
                          << TWINFORM_FIXTURES_DIR << "/desktop --scene QuitButton --window 640x360 > " << log
                          << " 2>&1 &\n"
                          << "pid=$!\n"
                          << "wid=$(xdotool search --sync --onlyvisible --name '^Twinform$' | head -n 1)\n"
                          << "xprop -id $wid WM_CLASS\n"
                          << "xprop -id $wid _NET_WM_ICON | head -n 1\n"
                          << "i=0\n"
                          << "while [ -z \"$(ls " << pictures.string() << "/Twinform 2>/dev/null)\" ] && [ $i -lt 40 ]; do\n"
                          << "  xdotool key --window $wid F12; sleep 0.25; i=$((i+1))\n"
                          << "done\n"
                          << "kill $pid; wait $pid\n";
    // xdotool's --sync waits until the window appears, so timeout ends a run in which it never
    // does. The -a option picks a free display number.
    auto r = testsupport::runShell("timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' sh " + script.string() + " 2>&1");
    const std::string game = testsupport::readFile(log);
    EXPECT_NE(r.output.find("WM_CLASS(STRING) = \"twinform\", \"twinform\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("_NET_WM_ICON(CARDINAL) = \tIcon (64 x 64):"), std::string::npos) << r.output;
    // Iterating over a missing folder would throw, so the test stops here with both outputs shown.
    ASSERT_TRUE(fs::is_directory(pictures / "Twinform")) << r.output << game;
    int shots = 0;
    for (const auto& e : fs::directory_iterator(pictures / "Twinform")) {
        ++shots;
        EXPECT_EQ(e.path().extension(), ".png");
        EXPECT_NE(game.find("Screenshot saved: " + e.path().string()), std::string::npos) << game;
        EXPECT_GT(fs::file_size(e.path()), 1000u);
    }
    // Several presses may each have saved a picture, so the exact number is left open.
    EXPECT_GE(shots, 1);
    fs::remove_all(dir);
}
