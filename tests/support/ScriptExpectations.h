#pragma once
// Driver scripts (tests/scripts/*.tws) say in their first lines how they end: "# expect-exit N" (first line
// only; 0 when absent) and any number of "# expect-output TEXT". The in-process runners hold a run to them as
// CTest holds the twinform program to them.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ScriptExpectations {
    int exitCode = 0;
    std::vector<std::string> outputs;
};

// The test scripts whose file names start with `prefix`, sorted.
std::vector<std::filesystem::path> testScripts(const std::string& prefix);
ScriptExpectations readScriptExpectations(const std::filesystem::path& script);
// Records a test failure for each way the run's exit code and output differ from what the script says.
void expectScriptEndedAsItSays(const std::filesystem::path& script, int exitCode, const std::string& output);

}  // namespace testsupport
