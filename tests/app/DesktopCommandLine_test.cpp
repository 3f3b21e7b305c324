// The window's side of the twinform program, run as a user would: screenshots on SDL's offscreen driver, the
// window's options, starting at a named scene, and the one line said without a display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/engine/image/Image.h"
#include "support/ShellCommand.h"

namespace fs = std::filesystem;

namespace {
using ProgramRun = testsupport::CommandResult;  // output: standard output and error together

// The runs below that start the game pass this folder as --content-dir, so the scene names and
// pixel positions they check belong to the fixture's small scenes, not to the game's own.
const std::string kContent = std::string(TWINFORM_FIXTURES_DIR) + "/desktop";

// Runs the program through the shell and returns its exit code and output. env is handed to the
// env command as it stands, so it may hold NAME=value settings as well as "-u NAME" removals, and
// empty text changes nothing. Neither string is quoted, so a path with a space in it would split
// into two arguments.
ProgramRun run(const std::string& env, const std::string& args) {
    std::string cmd = "env " + env + " " + std::string(TWINFORM_BIN_DIR) + "/twinform " + args + " 2>&1";
    return testsupport::runShell(cmd);
}

// Mesa's GL driver is unloaded before a sanitizer build's leak check, so its allocations would show as leaks
// from an unknown module; the windowed runs keep address checks but skip the leak report.
#if defined(__SANITIZE_ADDRESS__)
#define TF_GL_CHILD_ENV "ASAN_OPTIONS=detect_leaks=0 "
#else
// Both forms are string literals because kOffscreen joins them to its own text by literal
// concatenation; the form with a setting ends in a space to keep it apart from the next one.
#define TF_GL_CHILD_ENV ""
#endif
const char* kOffscreen = TF_GL_CHILD_ENV "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
// Removing SDL_VIDEODRIVER matters as much as removing the two display variables: a value
// inherited from the test's environment, such as offscreen, would still give the program a window.
const char* kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy";

// Makes an empty folder of the calling test's own. The name and process id keep tests and parallel
// runs apart, and what an earlier process with the same id left behind is deleted first. Callers
// remove the folder at their end, so a failed ASSERT leaves it in place.
fs::path scratch(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("tf-desktop-cli-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A file that is missing or does not decode gives a default Image instead of an error, so callers
// check the size before they read a pixel.
engine::Image readPng(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto img = engine::Image::decode(bytes);
    return img ? *img : engine::Image{};
}
}  // namespace

TEST(DesktopCommandLine, AScreenshotRunSavesTheLastFrameAsPng) {
    fs::path dir = scratch("shot");
    fs::path png = dir / "ui.png";
    ProgramRun r = run(kOffscreen, "--data-dir " + dir.string() + " --content-dir " + kContent +
                                       " --scene CanvasUI --window 640x360 --screenshot " + png.string() + " --frames 3");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Screenshot saved: " + png.string()), std::string::npos) << r.output;
    engine::Image img = readPng(png);
    // These must stop the test on a mismatch, since the pixel reads below count on a 640x360
    // picture.
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);
    // The health bar's red quarter at the top left (image rows run top down).
    const std::uint8_t* red = img.pixel(30, 15);
    EXPECT_GT(red[0], 180);
    EXPECT_LT(red[1], 80);
    const std::uint8_t* dark = img.pixel(150, 15);  // past the fill
    EXPECT_LT(dark[0], 60);
    fs::remove_all(dir);
}

TEST(DesktopCommandLine, TheSceneOptionStartsAtThatSceneOfTheBuildList) {
    fs::path dir = scratch("scene");
    fs::path a = dir / "first.png", b = dir / "lit.png";
    // The trailing space lets each run append its own options directly.
    std::string common = "--data-dir " + dir.string() + " --content-dir " + kContent + " --window 320x180 --frames 2 ";
    // Without --scene the run starts at position 0 of the build list, which makes this the
    // reference picture.
    ASSERT_EQ(run(kOffscreen, common + "--screenshot " + a.string()).code, 0);
    ASSERT_EQ(run(kOffscreen, common + "--scene Lit3D --screenshot " + b.string()).code, 0);
    // Position 0 is the 3D scene too: the same picture. The UI scene differs.
    fs::path c = dir / "ui.png";
    ASSERT_EQ(run(kOffscreen, common + "--scene CanvasUI --screenshot " + c.string()).code, 0);
    engine::Image first = readPng(a), lit = readPng(b), ui = readPng(c);
    // The pixels are compared exactly, with no tolerance, so the 3D fixture scene has to look the
    // same at its second frame in each run.
    EXPECT_EQ(first.pixels, lit.pixels);
    EXPECT_NE(first.pixels, ui.pixels);
    // An unknown scene is found out only against the build list, and ends with code 1; a malformed
    // option ends with code 2, as the options test below checks.
    ProgramRun missing = run(kOffscreen, common + "--scene Nowhere");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.output.find("No scene named \"Nowhere\" in the build list of"), std::string::npos) << missing.output;
    fs::remove_all(dir);
}

TEST(DesktopCommandLine, WithoutADisplayItSaysSoInOneLineAndRunsHeadless) {
    fs::path dir = scratch("nodisplay");
    ProgramRun r = run(kNoDisplay, "--data-dir " + dir.string() + " --content-dir " + kContent + " --frames 3");
    EXPECT_EQ(r.code, 0) << r.output;
    std::istringstream lines(r.output);
    std::string line;
    int said = 0, aboutDisplay = 0;
    while (std::getline(lines, line)) {
        // The whole line must match here, while the next count takes in lines that merely mention
        // a display. The expected line contains "display" itself, so both counts being 1 means
        // that no second message, such as one from SDL, came with it.
        said += line == "twinform: no display found; running headless.";
        aboutDisplay += line.find("display") != std::string::npos || line.find("XDG_RUNTIME_DIR") != std::string::npos;
    }
    EXPECT_EQ(said, 1) << r.output;
    EXPECT_EQ(aboutDisplay, 1) << r.output;
    // A screenshot cannot be taken headless: that is an error, not a silent success.
    ProgramRun shot = run(kNoDisplay, "--data-dir " + dir.string() + " --content-dir " + kContent +
                                          " --frames 2 --screenshot " + (dir / "x.png").string());
    EXPECT_EQ(shot.code, 1);
    EXPECT_NE(shot.output.find("a screenshot needs a display"), std::string::npos) << shot.output;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    fs::remove_all(dir);
}

TEST(DesktopCommandLine, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // The folder is fresh, so no/such/folder cannot exist in it and the write fails whichever user
    // runs the test.
    fs::path dir = scratch("unwritable");
    ProgramRun r = run(kOffscreen, "--data-dir " + dir.string() + " --content-dir " + kContent +
                                       " --window 320x180 --frames 1 --screenshot " + (dir / "no/such/folder/x.png").string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("Cannot save the screenshot"), std::string::npos) << r.output;
    fs::remove_all(dir);
}

TEST(DesktopCommandLine, TheWindowsOptionsAreCheckedAndListedInTheHelp) {
    ProgramRun help = run("", "--help");
    for (const char* o : {"--fullscreen", "--window WxH", "--vsync on|off", "--fps-cap N", "--scene NAME", "--screenshot FILE",
                          "--render-scale S", "--frame-stats"})
        EXPECT_NE(help.output.find(o), std::string::npos) << o;
    struct Case {
        const char* args;
        const char* message;
    };
    // Messages are searched for as substrings, so a case may give just the start of one. The
    // values cover both malformed text (big, half) and well-formed values out of range: 10x10 is
    // too small, 5000 is above the cap's limit of 1000, and 0.3 and 1.5 lie on either side of 0.5
    // to 1.
    for (auto c : {Case{"--window 10x10", "--window needs a size WIDTHxHEIGHT"}, Case{"--window big", "--window needs a size"},
                   Case{"--window", "--window needs a size such as 1280x720"}, Case{"--vsync maybe", "--vsync must be on or off"},
                   Case{"--fps-cap -3", "--fps-cap needs a whole number from 0 to 1000"},
                   Case{"--fps-cap 5000", "--fps-cap needs a whole number"}, Case{"--screenshot x.png", "--screenshot needs --frames N"},
                   Case{"--headless --frames 2 --screenshot x.png", "--screenshot needs the window (not --headless)"},
                   Case{"--scene", "--scene needs a scene name"},
                   Case{"--render-scale 0.3", "--render-scale needs a number from 0.5 to 1"},
                   Case{"--render-scale 1.5", "--render-scale needs a number from 0.5 to 1"},
                   Case{"--render-scale half", "--render-scale needs a number from 0.5 to 1"}}) {
        // No SDL driver is set, because a bad option has to end the run with code 2 and its
        // message.
        ProgramRun r = run("", c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(DesktopCommandLine, FrameStatsPrintTheIntervalsOfTheFramesRun) {
    fs::path dir = scratch("stats");
    ProgramRun r = run(kOffscreen, "--data-dir " + dir.string() + " --content-dir " + kContent +
                                       " --scene CanvasUI --window 320x180 --fps-cap 100 --render-scale 0.5 --frame-stats --frames 12");
    EXPECT_EQ(r.code, 0) << r.output;
    // Every frame but the first has an interval; at most 100 frames a second, none is under 10 ms.
    const auto at = r.output.find("Frame intervals over 11 frames: median ");
    // If the text is not found, at is npos and the offset computed from it below would be
    // meaningless, so the test stops here.
    ASSERT_NE(at, std::string::npos) << r.output;
    // stod reads the number that follows the label and ignores the rest of the line.
    const double median = std::stod(r.output.substr(at + std::string("Frame intervals over 11 frames: median ").size()));
    // A cap of 100 means 10 ms a frame; half a millisecond is left for timer error. There is no
    // upper limit, so a slow machine does not fail the test.
    EXPECT_GE(median, 9.5);
    EXPECT_NE(r.output.find(" p95 "), std::string::npos);
    EXPECT_NE(r.output.find(" p99 "), std::string::npos);
    EXPECT_NE(r.output.find(" max "), std::string::npos);
    fs::remove_all(dir);
}

TEST(DesktopCommandLine, TheFrameRateCapSpacesTheFrames) {
    fs::path dir = scratch("cap");
    // The clock also covers the program's start and exit. Those only add time, so the measurement
    // supports a lower bound and nothing tighter.
    auto start = std::chrono::steady_clock::now();
    // With vsync off, the spacing has to come from the cap: 9 frames have 8 gaps of 50 ms, 0.4
    // seconds in all.
    ProgramRun r = run(kOffscreen, "--data-dir " + dir.string() + " --content-dir " + kContent +
                                       " --scene CanvasUI --window 320x180 --vsync off --fps-cap 20 --frames 9");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Window 320x180 (offscreen"), std::string::npos) << r.output;
    // Nine frames at twenty a second cannot take less than eight twentieths of a second.
    EXPECT_GE(seconds, 0.4);
    fs::remove_all(dir);
}
