#pragma once
// Runs a shell command line the way the tests start the built programs: its standard output (add "2>&1" to
// the command for standard error too) and its exit status, -1 when it did not exit normally.

#include <string>

namespace testsupport {

struct CommandResult {
    int code = -1;
    std::string output;
};

CommandResult runShell(const std::string& command);

}  // namespace testsupport
