/*
 * Finds the program's PNG icon among the desktop's shared data directories and sets it on an SDL
 * window. The search starts beside the program, so a relocated install finds its own icon before a
 * system-wide one. Failures come back as an empty path or as false with a reason.
 */
#include "platform/backends/desktop/WindowIcon.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/engine/image/Image.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// An empty path means the program could not be determined; callers check for it.
fs::path programOrSelf(const fs::path& program) {
    if (!program.empty()) return program;
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

}  // namespace

fs::path findWindowIcon(int size, const fs::path& given) {
    const std::string relative =
        "icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/twinform.png";
    std::vector<fs::path> shares;
    std::error_code ec;
    // For /opt/app/bin/prog this gives /opt/app/share once normalised.
    if (const fs::path program = programOrSelf(given); !program.empty())
        shares.push_back(program.parent_path() / ".." / "share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // An empty variable counts as unset, and relative entries are ignored.
    std::istringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    for (std::string d; std::getline(list, d, ':');)
        if (!d.empty() && fs::path(d).is_absolute()) shares.emplace_back(d);
    for (const fs::path& share : shares) {
        fs::path candidate = (share / relative).lexically_normal();
        // With the error code, an unreadable candidate is passed over instead of throwing.
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

bool runsFromBuildTree(const fs::path& given) {
    const fs::path program = programOrSelf(given);
    std::error_code ec;
    // Matches a program one directory below the CMake build root, such as build/bin/prog.
    return !program.empty() && fs::is_regular_file(program.parent_path() / ".." / "CMakeCache.txt", ec);
}

bool setWindowIcon(SDL_Window* window, const fs::path& png, std::string& why) {
    std::ifstream in(png, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        why = "cannot read " + png.string();
        return false;
    }
    std::optional<Image> decoded = Image::decode(bytes, &why);
    if (!decoded) {
        why = png.string() + ": " + why;
        return false;
    }
    Image& image = *decoded;
    // The surface borrows the decoded pixels, so `decoded` must live until it is freed. Rows are
    // four bytes per pixel without padding.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        why = SDL_GetError();
        return false;
    }
    SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace engine
