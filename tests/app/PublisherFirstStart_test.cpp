// A player's first start against a publisher server, through the built program: the configuration documents
// and the promoted apps' icons come from a local server of the test's own, the icon cache fills, the main
// menu's cross-promotion icon shows a cached icon and rotates, a tap opens the app's store page, and with the
// server stopped the terminal stays free of the publisher layer's chatter while the log file keeps it all.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/PublisherSandbox.h"
#include "platform/engine/image/Image.h"
#include "support/FileText.h"
#include "support/Sanitizers.h"
#include "support/ShellCommand.h"

namespace {

namespace fs = std::filesystem;
using publishertest::PublisherSandbox;
using publishertest::shellQuoted;

const std::string kTwinform = std::string(TWINFORM_BIN_DIR) + "/twinform";
// Mesa's GL driver is unloaded before the leak check: its allocations would show as unknown leaks.
const std::string kLeakCheck = kAddressSanitized ? "ASAN_OPTIONS=detect_leaks=0 " : "";

bool have(const char* program) {
    return testsupport::runShell(std::string("command -v ") + program + " >/dev/null 2>&1").code == 0;
}

std::vector<std::string> cachedIcons(const fs::path& data) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().extension() == ".png") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> allPromoted() {
    std::vector<std::string> out;
    for (const auto& icon : publishertest::kPromotedIcons) out.emplace_back(icon.id);
    std::sort(out.begin(), out.end());
    return out;
}

// The value of the first (or the last) "get QUERY" line of a script's output, a text without its quotes.
std::string got(const std::string& scriptOutput, const std::string& query, bool last = false) {
    const std::string output = "\n" + scriptOutput, head = query + " = ";
    const auto at = last ? output.rfind("\n" + head) : output.find("\n" + head);
    if (at == std::string::npos) return "";
    const auto from = at + 1 + head.size();
    std::string value = output.substr(from, output.find('\n', from) - from);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

// A player who answered the consent and privacy screens before: the start goes through the consent scene's
// splash (where the configuration documents and the icons are fetched) and the loading bar to the main menu.
void answeredBefore(PublisherSandbox& box) {
    box.store("ConsentAd", 1);
    box.store("PrivacyPolicy", 1);
}

TEST(PublisherFirstStart, TheCacheFillsAndTheMenuIconShowsACachedIconRotatesAndOpensItsStorePage) {
    PublisherSandbox box("publisher-first-start");
    std::string why;
    ASSERT_TRUE(box.start(why)) << why;
    const fs::path script = box.dir() / "first-start.tws";
    std::ofstream(script) << R"(prefs set ConsentAd int 1
prefs set PrivacyPolicy int 1
load Consent
wait web
run 6.5
expect scene == Loading
wait web
run 10.5
expect scene == MainMenu
wait web
expect value static BrevantAds.arlist.length == 5
expect value /Canvas/MainMenu/PromoSlot/PromoIcon.step != Choosing
expect enabled /Canvas/MainMenu/PromoSlot/PromoIcon#Image
get value /Canvas/MainMenu/PromoSlot/PromoIcon.tempaddpackage
# The next icon comes in 4 s (of real time) after the first was drawn and takes half a second to slide in.
run 5
get value /Canvas/MainMenu/PromoSlot/PromoIcon.tempaddpackage
tap /Canvas/MainMenu/PromoSlot/PromoIcon
step 2
get opened
)";
    const auto run = testsupport::runShell(kTwinform + " --headless --content-dir " + shellQuoted(box.content().string()) +
                                           " --data-dir " + shellQuoted(box.data().string()) + " --script " +
                                           shellQuoted(script.string()) + " 2>&1");
    EXPECT_EQ(run.code, 0) << run.output;
    // Every promoted app's icon was fetched once and kept.
    EXPECT_EQ(cachedIcons(box.data()), allPromoted()) << box.serverLog();
    const std::string log = box.serverLog();
    for (const auto& icon : publishertest::kPromotedIcons) {
        const std::string request = std::string("GET /icons/") + icon.id + ".png 200";
        EXPECT_NE(log.find(request), std::string::npos) << request << "\n" << log;
    }
    // The icon rotated, and the tap opened the store page of the product shown then, a page the server has.
    const std::string query = "value /Canvas/MainMenu/PromoSlot/PromoIcon.tempaddpackage";
    const std::string before = got(run.output, query), shown = got(run.output, query, true);
    EXPECT_NE(before, shown) << run.output;
    EXPECT_EQ(before.rfind("com.plomara.", 0), 0u) << before;
    const std::string opened = got(run.output, "opened");
    EXPECT_EQ(opened, box.base() + "store/" + shown + ".html") << run.output;
    EXPECT_TRUE(fs::exists(box.dir() / "server" / "store" / (shown + ".html"))) << shown;
}

// On the offscreen driver the menu's icon shows one of the promoted apps' icons inside its rectangle.
TEST(PublisherFirstStart, TheMenuIconDrawsACachedIconInsideItsRectangle) {
    PublisherSandbox box("publisher-first-start-pixels");
    std::string why;
    ASSERT_TRUE(box.start(why)) << why;
    answeredBefore(box);
    const fs::path shot = box.dir() / "menu.png";
    // 6 s of splash and 10 s of loading bar at 1/60 s a frame, then a second of the menu.
    const auto run = testsupport::runShell(kLeakCheck + "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 " + kTwinform +
                                           " --content-dir " + shellQuoted(box.content().string()) + " --data-dir " +
                                           shellQuoted(box.data().string()) + " --window 1280x720 --frames 1080 --screenshot " +
                                           shellQuoted(shot.string()) + " 2>&1");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(cachedIcons(box.data()), allPromoted()) << box.serverLog();
    const std::string bytes = testsupport::readFile(shot);
    auto image = engine::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(image) << "no screenshot";
    // /Canvas/MainMenu/PromoSlot: 112 x 112 at (120, 40) from the left edge's middle, on a canvas that starts
    // above the 80-pixel banner strip: its middle is at (120, 280) from the top left. Near the icon's left
    // edge, at its middle height, the gradient is halfway between its two colours.
    const int x = 120 - 40, y = 280;
    const std::uint8_t* p = image->pixel(x, y);
    bool matched = false;
    std::string seen = std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    for (const auto& icon : publishertest::kPromotedIcons) {
        bool close = true;
        for (int c = 0; c < 3; ++c) close &= std::abs(p[c] - (icon.top[c] + icon.bottom[c]) / 2) <= 24;
        matched |= close;
    }
    EXPECT_TRUE(matched) << "pixel (" << x << ", " << y << ") is " << seen << ", no promoted app's icon colour";
    if (HasFailure()) box.keep();
}

TEST(PublisherFirstStart, WithTheServerStoppedTheTerminalShowsNoLayerLinesAndTheLogFileHasThemAll) {
    PublisherSandbox box("publisher-server-stopped");
    std::string why;
    ASSERT_TRUE(box.start(why)) << why;
    box.stopServer();
    for (const bool verbose : {false, true}) {
        fs::remove(box.data() / "twinform.log");
        const fs::path terminal = box.dir() / "terminal.txt";
        const auto run = testsupport::runShell(kTwinform + " --headless --frames 300 --content-dir " +
                                               shellQuoted(box.content().string()) + " --data-dir " +
                                               shellQuoted(box.data().string()) + (verbose ? " --verbose" : "") + " 2>" +
                                               shellQuoted(terminal.string()));
        EXPECT_EQ(run.code, 0);
        const std::string said = testsupport::readFile(terminal);
        const std::string file = testsupport::readFile(box.data() / "twinform.log");
        const std::string failed = "Request failed: " + box.base() + "account.xml: ";
        for (const std::string& line : {std::string("]]]]]]]]]]]]]]]]]]]]]]]]]]LLLOOOCCCAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]"),
                                        std::string("NET (((((((((((((((((((((((((    = False"), std::string("Ad mediation initialised"),
                                        failed}) {
            EXPECT_NE(file.find(line), std::string::npos) << "log file without " << line << "\n" << file;
            EXPECT_EQ(said.find(line) != std::string::npos, verbose) << (verbose ? "--verbose: " : "") << line << "\n" << said;
        }
    }
}

// Under Xvfb a click on the menu's icon hands its store page to the desktop's opener (a stub on PATH).
TEST(PublisherFirstStart, AClickOnTheMenuIconOpensTheStorePageWithTheDesktopsOpener) {
    if (!have("xvfb-run") || !have("xdotool")) GTEST_SKIP() << "xvfb-run and xdotool are not installed (./go test installs them)";
    PublisherSandbox box("publisher-xvfb-icon");
    std::string why;
    ASSERT_TRUE(box.start(why)) << why;
    answeredBefore(box);
    const fs::path stubs = box.dir() / "bin", opened = box.dir() / "opened.txt", log = box.data() / "twinform.log";
    fs::create_directories(stubs);
    std::ofstream(stubs / "xdg-open") << "#!/bin/sh\necho \"$1\" >> " << shellQuoted(opened.string()) << "\n";
    fs::permissions(stubs / "xdg-open", fs::perms::owner_all);
    const fs::path script = box.dir() / "click.sh";
    // The icon's middle is (120, 280) (see the pixel test); clicks repeat until the opener was called, so a
    // click before the icon was drawn does no harm (it lands on no control).
    std::ofstream(script) << "PATH=" << shellQuoted(stubs.string()) << ":$PATH; export PATH\n"
                          << "env -u SDL_VIDEODRIVER " << kLeakCheck << "SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 " << shellQuoted(kTwinform)
                          << " --content-dir " << shellQuoted(box.content().string()) << " --data-dir "
                          << shellQuoted(box.data().string()) << " --window 1280x720 --fps-cap 30 >"
                          << shellQuoted((box.dir() / "game.out").string()) << " 2>&1 &\n"
                          << "game=$!\n"
                          << "w=$(xdotool search --sync --onlyvisible --name '^Twinform$' | head -n 1)\n"
                          << "i=0; until grep -q '^.*Count-5' " << shellQuoted(log.string()) << " 2>/dev/null || [ $i -ge 600 ]; do sleep 0.1; i=$((i+1)); done\n"
                          << "i=0; until [ -s " << shellQuoted(opened.string()) << " ] || [ $i -ge 60 ]; do\n"
                          << "  xdotool mousemove --window \"$w\" 120 280 click 1; sleep 0.5; i=$((i+1)); done\n"
                          << "kill $game; wait $game\n";
    const auto run = testsupport::runShell("xvfb-run -a -s '-screen 0 1280x720x24' sh " + shellQuoted(script.string()) + " 2>&1");
    const std::string links = testsupport::readFile(opened);
    const std::string first = links.substr(0, links.find('\n'));
    const std::string prefix = box.base() + "store/com.plomara.";
    EXPECT_EQ(first.rfind(prefix, 0), 0u) << "opened: " << links << "\n" << run.output << testsupport::readFile(box.dir() / "game.out");
    EXPECT_EQ(first.substr(first.size() - 5), ".html") << first;
    if (HasFailure()) box.keep();
}

}  // namespace
