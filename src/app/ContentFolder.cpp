/*
 * Computes the content folder in two steps: ofThisProcess gathers the facts from the option, the
 * environment and the system, and find chooses by them, looking at the disk just for build.json
 * beside the program.
 */
#include "app/ContentFolder.h"

#include <cstdlib>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {
bool holdsBuildList(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "build.json", ec);
}
}  // namespace

fs::path ContentSearch::find() const {
    const std::string& given = !option.empty() ? option : environment;
    // A named folder is returned without a look for build.json, so a wrong one is not silently
    // replaced by a later choice. An absolute path stands as given, since the / operator then
    // drops workingDir.
    if (!given.empty()) return (workingDir / given).lexically_normal();
    if (!programDir.empty()) {
        for (const char* beside : {"../share/twinform/content", "../../content"}) {
            fs::path candidate = (programDir / beside).lexically_normal();
            if (holdsBuildList(candidate)) return candidate;
        }
    }
    return (workingDir / "content").lexically_normal();
}

ContentSearch ContentSearch::ofThisProcess(const std::string& option) {
    ContentSearch s;
    s.option = option;
    if (const char* env = std::getenv(kOverrideVariable)) s.environment = env;
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && program.is_absolute()) s.programDir = program.parent_path();
    s.workingDir = fs::current_path(ec);
    if (ec) s.workingDir = "/";
    return s;
}

fs::path resolveContentDir(const std::string& option) { return ContentSearch::ofThisProcess(option).find(); }

}  // namespace app
