#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/backends/desktop/SystemLinkOpener.h"

namespace engine {

namespace {
// Where posix_spawnp would find the program: a name with a slash as it is, else each folder of PATH.
bool onPath(const std::string& program) {
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= folders.size()) {
        std::size_t to = folders.find(':', from);
        if (to == std::string::npos) to = folders.size();
        std::string dir = folders.substr(from, to - from);
        if (dir.empty()) dir = ".";
        if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        from = to + 1;
    }
    return false;
}
}  // namespace

bool SystemLinkOpener::canOpen(const std::string& url) const { return allowed(url) && onPath(program_); }

}  // namespace engine
