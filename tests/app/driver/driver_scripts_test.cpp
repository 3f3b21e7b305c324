// The driver's own scripts (tests/scripts/driver_*.tws) run in process, held to their "# expect-exit N" and
// "# expect-output TEXT" headers exactly as CTest holds the twinform executable to them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/driver/Driver.h"

namespace {

namespace fs = std::filesystem;

fs::path scriptsDir() { return fs::path(TWINFORM_FIXTURES_DIR).parent_path() / "scripts"; }

std::vector<fs::path> driverScripts() {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(scriptsDir()))
        if (e.path().extension() == ".tws" && e.path().filename().string().rfind("driver_", 0) == 0)
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(DriverScripts, EachScriptEndsAsItsHeaderSays) {
    auto scripts = driverScripts();
    ASSERT_GE(scripts.size(), 9u);
    for (const auto& path : scripts) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream header(path);
        std::string line;
        int expected = 0;
        std::vector<std::string> outputs;
        bool first = true;
        while (std::getline(header, line)) {
            if (first && line.rfind("# expect-exit ", 0) == 0) expected = std::stoi(line.substr(14));
            if (line.rfind("# expect-output ", 0) == 0) outputs.push_back(line.substr(16));
            first = false;
        }
        std::ifstream in(path);
        std::ostringstream out;
        driver::DriverOptions options;
        options.scriptName = path.filename().string();
        options.scriptDir = path.parent_path();
        int code = driver::runDriverScript(in, out, options);
        EXPECT_EQ(code, expected) << out.str();
        for (const auto& o : outputs) EXPECT_THAT(out.str(), testing::HasSubstr(o));
        if (expected == 0) {
            EXPECT_THAT(out.str(), testing::HasSubstr(": all ")) << out.str();
        }
    }
}

TEST(DriverScripts, RunFromAFileFindsContentBesideIt) {
    std::ostringstream out;
    int code = driver::runDriverScriptFile((scriptsDir() / "driver_scenes.tws").string(), out, {});
    EXPECT_EQ(code, 0) << out.str();
    EXPECT_THAT(out.str(), testing::HasSubstr("driver_scenes.tws: all "));

    std::ostringstream missing;
    EXPECT_EQ(driver::runDriverScriptFile("/no/such/script.tws", missing, {}), 2);
    EXPECT_EQ(missing.str(), "/no/such/script.tws: cannot read the script\n");
}
