#pragma once
// The twinform command line.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/backends/desktop/DesktopOptions.h"
#include "platform/engine/app/Application.h"

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool listTypes = false;
    bool headless = false;
    bool offline = false;
    bool verbose = false;  // the terminal also shows the publisher layer's own diagnostic lines
    std::string dataDir;  // empty: the XDG folders (or TWINFORM_DATA_DIR)
    std::string contentDir;
    std::optional<std::uint64_t> seed;
    std::optional<engine::RuntimePlatform> platform;
    std::string script;  // "-" for standard input
    long long frames = -1;  // runs stop after this many frames (-1: until the game quits)
    std::string startScene;  // empty: the build list's first scene
    engine::DesktopOptions desktop;
    std::string record;  // keep the session in this file
    std::string replay;  // play this recording back
    bool check = false;  // with replay: compare the end state with the recording's
};

// The most frames --frames takes: about 190 days of 1/60 s frames, far past any run and far from a wrap.
inline constexpr long long kMaxFrames = 1'000'000'000;

// Parses argv; on a usage error returns nullopt and sets error.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);
const char* usageText();

}  // namespace app
