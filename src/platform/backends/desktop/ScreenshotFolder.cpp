/*
 * Works out where a screenshot is saved from three strings, so the choice itself reads no
 * environment. ofThisProcess gathers the strings, folder picks the first usable source through
 * picturesFromUserDirs, and nextFile names a file inside the result. Neither folder nor nextFile
 * creates anything on disk.
 */
#include "platform/backends/desktop/ScreenshotFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

// Goes through all lines, so the last well-formed entry wins, even when it only clears an earlier
// one. With home "/home/me", the value "$HOME/Pics" loses its first six characters and becomes
// "/home/me/Pics". Commented lines don't match, because the key must be the first text on the
// line.
std::string ScreenshotFolder::picturesFromUserDirs(std::string_view text, const std::string& home) {
    std::istringstream in{std::string(text)};
    std::string found;
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=";
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME/", 0) == 0 && !home.empty())
            found = (fs::path(home) / value.substr(6)).string();
        else if (value.rfind("$HOME", 0) == 0 && value.size() == 5 && !home.empty())
            found = home;
        else if (!value.empty() && value.front() == '/')
            found = value;
        else
            found.clear();  // relative or with other variables: not ours to guess
    }
    return found;
}

fs::path ScreenshotFolder::folder() const {
    fs::path pictures;
    if (!picturesVariable.empty() && fs::path(picturesVariable).is_absolute())
        pictures = picturesVariable;
    else if (std::string fromFile = picturesFromUserDirs(userDirsText, home); !fromFile.empty())
        pictures = fromFile;
    else
        pictures = fs::path(home.empty() ? "/tmp" : home) / "Pictures";
    // Tidies doubled slashes and dot parts by text alone, so the folder need not exist yet.
    return (pictures / "Twinform").lexically_normal();
}

ScreenshotFolder ScreenshotFolder::ofThisProcess() {
    ScreenshotFolder f;
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    f.picturesVariable = env("XDG_PICTURES_DIR");
    f.home = env("HOME");
    // Without HOME the user database supplies the home folder.
    if (f.home.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) f.home = pw->pw_dir;
    std::string config = env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as a relative pictures variable is in folder().
    fs::path configDir = !config.empty() && fs::path(config).is_absolute() ? fs::path(config) : fs::path(f.home) / ".config";
    std::ifstream in(configDir / "user-dirs.dirs");
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        f.userDirsText = text.str();
    }
    return f;
}

fs::path ScreenshotFolder::nextFile(const fs::path& folder, const std::tm& t) {
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "Twinform-%Y-%m-%d_%H-%M-%S", &t);
    std::error_code ec;
    fs::path file = folder / (std::string(stamp) + ".png");
    // The error code overload keeps a file system error from throwing: exists() then gives false
    // and the current name is returned.
    for (int n = 2; fs::exists(file, ec) && n < 1000; ++n) file = folder / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace engine
