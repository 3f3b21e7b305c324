// The game's driver scripts (tests/scripts/game_*.tws) run in process against the real content folder, held to
// their "# expect-exit N" and "# expect-output TEXT" headers as CTest holds the twinform program to them, each
// starting from the game's statics as a new process has them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/driver/Driver.h"
#include "game/GamePlayWorld.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> gameScripts() {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(fs::path(TWINFORM_FIXTURES_DIR).parent_path() / "scripts"))
        if (e.path().extension() == ".tws" && e.path().filename().string().rfind("game_", 0) == 0)
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(GameScripts, EachScriptEndsAsItsHeaderSays) {
    auto scripts = gameScripts();
    ASSERT_GE(scripts.size(), 2u);
    for (const auto& path : scripts) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream header(path);
        std::string line;
        int expected = 0;
        std::vector<std::string> outputs;
        for (bool first = true; std::getline(header, line); first = false) {
            if (first && line.rfind("# expect-exit ", 0) == 0) expected = std::stoi(line.substr(14));
            if (line.rfind("# expect-output ", 0) == 0) outputs.push_back(line.substr(16));
        }
        gametest::resetGameStatics();  // each script is a fresh process under CTest
        std::ostringstream out;
        driver::DriverOptions options;
        options.contentDir = TWINFORM_SOURCE_CONTENT_DIR;
        int code = driver::runDriverScriptFile(path.string(), out, options);
        EXPECT_EQ(code, expected) << out.str();
        for (const auto& o : outputs) EXPECT_THAT(out.str(), testing::HasSubstr(o));
        if (expected == 0) {
            EXPECT_THAT(out.str(), testing::HasSubstr(": all ")) << out.str();
        }
    }
}
