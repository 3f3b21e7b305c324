/*
 * Works out the absolute folders for settings and log files and creates them on request. resolve()
 * takes the first source that gives a value: the command line, the environment override, then the
 * XDG variables with the home folder behind them. It touches no disk folder itself, so
 * createFolders() has to run before a file can be opened in a new location.
 */
#include "platform/engine/app/DataPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Unset and empty variables both come back as an empty string, so callers need one test for "not
// given".
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

fs::path absoluteOf(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    a = (ec ? p : a).lexically_normal();
    // "/x/y/" and "/x/y" name the same folder; keep one spelling.
    if (!a.has_filename() && a.has_relative_path()) a = a.parent_path();
    return a;
}

fs::path homeDir() {
    std::string home = env("HOME");
    if (!home.empty()) return absoluteOf(home);
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the account has no entry and then leaves found null, so both
    // are checked. pw_dir points into buf, so it is turned into a path before buf goes away.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir) {
        return absoluteOf(found->pw_dir);
    }
    // No home at all (a stripped-down service account): keep the files beside the working folder.
    return absoluteOf(".");
}

fs::path xdgBase(const char* variable, const char* fallbackUnderHome) {
    fs::path value = env(variable);
    if (!value.empty() && value.is_absolute()) return value.lexically_normal();
    return homeDir() / fallbackUnderHome;
}

// Walks down from the root: for "/home/a/b" it tries "/home", "/home/a", then "/home/a/b".
bool makeFolder(const fs::path& folder, std::string* error) {
    fs::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (partial == partial.root_path()) continue;
        if (::mkdir(partial.c_str(), 0700) == 0) continue;
        // Saved at once, because the stat call below can overwrite errno.
        int err = errno;
        struct stat st{};
        // stat follows symbolic links, so a link to a folder counts as a folder.
        if (err == EEXIST && ::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        if (error)
            *error = partial.string() + ": " + (err == EEXIST ? "exists and is not a folder" : std::strerror(err));
        return false;
    }
    return true;
}

}  // namespace

DataPaths DataPaths::resolve(const std::string& commandLineDir) {
    DataPaths paths;
    std::string overrideDir = commandLineDir;
    paths.source = Source::CommandLine;
    if (overrideDir.empty()) {
        overrideDir = env(kOverrideVariable);
        paths.source = Source::Environment;
    }
    if (!overrideDir.empty()) {
        paths.dataDir = paths.stateDir = absoluteOf(overrideDir);
        return paths;
    }
    paths.source = Source::Xdg;
    paths.dataDir = xdgBase("XDG_DATA_HOME", ".local/share") / kAppFolder;
    paths.stateDir = xdgBase("XDG_STATE_HOME", ".local/state") / kAppFolder;
    return paths;
}

bool DataPaths::createFolders(std::string* error) const {
    return makeFolder(dataDir, error) && makeFolder(stateDir, error);
}

}  // namespace engine
