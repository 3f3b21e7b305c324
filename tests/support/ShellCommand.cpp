/*
 * Runs a command through popen, collecting its output until end of file before pclose waits for
 * the status.
 */
#include "support/ShellCommand.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testsupport {

CommandResult runShell(const std::string& command) {
    CommandResult r;
    FILE* p = ::popen(command.c_str(), "r");
    // The result still holds its defaults here, -1 and no output.
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testsupport
