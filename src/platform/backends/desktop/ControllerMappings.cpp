#include "platform/backends/desktop/ControllerMappings.h"

#include <SDL.h>

#include <string>
#include <system_error>

#include "platform/engine/log/Log.h"

namespace engine {

int addControllerMappings(const std::filesystem::path& folder) {
    if (folder.empty()) return 0;
    const std::filesystem::path file = folder / kControllerMappingsFile;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return 0;
    const int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
    if (added < 0) {
        Log::error("Gamepad mappings not read from " + file.string() + ": " + SDL_GetError());
        return 0;
    }
    Log::normal("Gamepad mappings: " + std::to_string(added) + " from " + file.string());
    // SDL announced the pads it knew when it started; one a mapping has just made a controller is announced
    // here (a pad announced twice is opened once).
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEADDED;
        e.cdevice.which = i;
        SDL_PushEvent(&e);
    }
    return added;
}

}  // namespace engine
