#pragma once
// The window's icon (_NET_WM_ICON on X11): the game's own icon set, installed beside the program under
// ../share/icons/hicolor/ (the build tree keeps the same layout), else in the XDG data folders.

#include <SDL.h>

#include <filesystem>
#include <string>

namespace engine {

// The icon file of that size, or an empty path when there is none; `program` is the running program's file
// (empty: this process's own).
std::filesystem::path findWindowIcon(int size = 64, const std::filesystem::path& program = {});

// True when the program runs from a CMake build tree (its folder's parent holds CMakeCache.txt). There the icon
// set exists only once `twinform-icon-set` has drawn it with the game itself, so its absence is no fault.
bool runsFromBuildTree(const std::filesystem::path& program = {});

// Sets the window's icon from a PNG; false with the reason when it cannot be read.
bool setWindowIcon(SDL_Window* window, const std::filesystem::path& png, std::string& why);

}  // namespace engine
