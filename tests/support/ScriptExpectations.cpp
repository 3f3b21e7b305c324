/*
 * Finds driver scripts by name prefix, parses the expectations in their comment lines, and
 * compares a finished run with them through test assertions.
 */
#include "support/ScriptExpectations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace testsupport {

std::vector<fs::path> testScripts(const std::string& prefix) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(fs::path(TWINFORM_FIXTURES_DIR).parent_path() / "scripts"))
        if (e.path().extension() == ".tws" && e.path().filename().string().rfind(prefix, 0) == 0)
            out.push_back(e.path());
    // Directory iteration has no specified order, so sorting keeps runs repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

ScriptExpectations readScriptExpectations(const fs::path& script) {
    ScriptExpectations e;
    std::ifstream in(script);
    std::string line;
    for (bool first = true; std::getline(in, line); first = false) {
        // 14 is the length of the marker with its trailing space, as 16 is below; std::stoi throws
        // when no number follows.
        if (first && line.rfind("# expect-exit ", 0) == 0) e.exitCode = std::stoi(line.substr(14));
        if (line.rfind("# expect-output ", 0) == 0) e.outputs.push_back(line.substr(16));
    }
    return e;
}

void expectScriptEndedAsItSays(const fs::path& script, int exitCode, const std::string& output) {
    const ScriptExpectations e = readScriptExpectations(script);
    EXPECT_EQ(exitCode, e.exitCode) << output;
    for (const auto& o : e.outputs) EXPECT_THAT(output, testing::HasSubstr(o));
    // A script meant to succeed must also have printed ": all ", so exit status 0 alone is not
    // enough.
    if (e.exitCode == 0) {
        EXPECT_THAT(output, testing::HasSubstr(": all ")) << output;
    }
}

}  // namespace testsupport
