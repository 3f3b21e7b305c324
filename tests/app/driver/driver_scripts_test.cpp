// The driver's own scripts (tests/scripts/driver_*.tws) run in process, held to their "# expect-exit N" and
// "# expect-output TEXT" headers exactly as CTest holds the twinform executable to them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/driver/Driver.h"
#include "support/ScriptExpectations.h"

namespace {

namespace fs = std::filesystem;

// Runs driver scripts in process and checks how they end. One test feeds each script whose name
// starts with "driver_" to the driver as a stream and compares exit code and output with the
// script's own headers. The other passes a path, so the driver opens the file itself, and also
// tries one it cannot read. The scripts folder must sit beside the fixtures folder.
fs::path scriptsDir() { return fs::path(TWINFORM_FIXTURES_DIR).parent_path() / "scripts"; }

}  // namespace

TEST(DriverScripts, EachScriptEndsAsItsHeaderSays) {
    auto scripts = testsupport::testScripts("driver_");
    // Without this floor, a search that finds nothing would pass.
    ASSERT_GE(scripts.size(), 9u);
    for (const auto& path : scripts) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path);
        std::ostringstream out;
        driver::DriverOptions options;
        // A stream carries no path, so the name and folder travel in the options.
        options.scriptName = path.filename().string();
        options.scriptDir = path.parent_path();
        int code = driver::runDriverScript(in, out, options);
        testsupport::expectScriptEndedAsItSays(path, code, out.str());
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
