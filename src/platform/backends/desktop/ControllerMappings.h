#pragma once
// Gamepad mappings beyond SDL's own: a gamecontrollerdb.txt in the player's data folder (the community's
// SDL_GameControllerDB format, one mapping a line) adds pads SDL does not know and can remap the ones it does.

#include <filesystem>

namespace engine {

inline constexpr const char* kControllerMappingsFile = "gamecontrollerdb.txt";

// Adds the mappings of <folder>/gamecontrollerdb.txt when the file is there, and says in the log how many it
// took (or why it took none). Returns how many it took.
int addControllerMappings(const std::filesystem::path& folder);

}  // namespace engine
