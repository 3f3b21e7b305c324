// The game's driver scripts (tests/scripts/game_*.tws) run in process against the real content folder, held to
// their "# expect-exit N" and "# expect-output TEXT" headers as CTest holds the twinform program to them, each
// starting from the game's statics as a new process has them.

#include <gtest/gtest.h>

#include <sstream>

#include "app/driver/Driver.h"
#include "game/GamePlayWorld.h"
#include "support/ScriptExpectations.h"

TEST(GameScripts, EachScriptEndsAsItsHeaderSays) {
    auto scripts = testsupport::testScripts("game_");
    ASSERT_GE(scripts.size(), 2u);
    for (const auto& path : scripts) {
        SCOPED_TRACE(path.filename().string());
        gametest::resetGameStatics();  // each script is a fresh process under CTest
        std::ostringstream out;
        driver::DriverOptions options;
        options.contentDir = TWINFORM_SOURCE_CONTENT_DIR;
        int code = driver::runDriverScriptFile(path.string(), out, options);
        testsupport::expectScriptEndedAsItSays(path, code, out.str());
    }
}
