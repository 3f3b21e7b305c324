// The built game with a start scene that does not load: it exits 1 with the loader's message, also when asked
// for a screenshot, instead of running empty frames as a success.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ShellCommand.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string kDriverContent = std::string(TWINFORM_FIXTURES_DIR) + "/scenes/driver_content";
const std::string kLoaderMessage = "driver_content/driver_broken.json: /Bad: DriverProbe.nosuch: unknown field";

testsupport::CommandResult twinform(const std::string& args) {
    return testsupport::runShell("(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy exec " + std::string(TWINFORM_BIN_DIR) +
                                 "/twinform " + args + ") 2>&1");
}

// Named *Desktop*: its windowed run skips the leak report under the sanitizers, as Mesa's allocations outlive it.
TEST(StartSceneDesktop, AStartSceneThatDoesNotLoadEndsTheRunWithTheLoadersMessage) {
    const testsupport::TempFolder dir{"start-scene"};
    const std::string data = " --data-dir " + (dir.path() / "data").string();
    const auto headless = twinform("--headless --content-dir " + kDriverContent + " --scene DriverBroken --frames 10" + data);
    EXPECT_EQ(headless.code, 1) << headless.output;
    EXPECT_NE(headless.output.find(kLoaderMessage), std::string::npos) << headless.output;

    const fs::path shot = dir.path() / "shot.png";
    const auto screenshot = twinform("--content-dir " + kDriverContent + " --scene DriverBroken --frames 10 --window 320x200" +
                                     data + " --screenshot " + shot.string());
    EXPECT_EQ(screenshot.code, 1) << screenshot.output;
    EXPECT_NE(screenshot.output.find(kLoaderMessage), std::string::npos) << screenshot.output;
    EXPECT_FALSE(fs::exists(shot)) << "no picture of a scene that is not there";

    // An empty build list has no start scene either.
    fs::create_directories(dir.path() / "empty");
    std::ofstream(dir.path() / "empty/build.json") << R"({"scenes": []})";
    const auto empty = twinform("--headless --content-dir " + (dir.path() / "empty").string() + " --frames 10" + data);
    EXPECT_EQ(empty.code, 1) << empty.output;
    EXPECT_NE(empty.output.find("No scenes in the build list of"), std::string::npos) << empty.output;

    // The scene that loads still runs as before.
    const auto fine = twinform("--headless --content-dir " + kDriverContent + " --scene DriverMain --frames 10" + data);
    EXPECT_EQ(fine.code, 0) << fine.output;
}

}  // namespace
