#pragma once
// The automation driver: runs a session script against a headless world.
//
//     twinform --headless --script FILE     (FILE "-" reads standard input, one command per line)
//
// Exit codes: 0 every expectation held, 1 at least one failed (the script runs to its end and every failure
// is reported), 2 a script or scene error (reported with its line; the script stops there), or stored settings
// that could not be saved (the summary line says how many values were lost).
// The command language is described in Script.h and in the README's driver section.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/app/Application.h"

namespace engine {
class PrefsStore;
}

namespace driver {

struct DriverOptions {
    // The content folder whose build.json gives the scenes `load` can name. Empty: no build list (only
    // `load empty`, `new` and `content DIR` then). A folder whose build list does not load is reported when a
    // script first loads a scene from it.
    std::filesystem::path contentDir;
    // The stored-settings file the session opens (the game's, when it was given a data folder). It is opened
    // once the session's log capture runs, so a file that cannot be opened says so in the script's `log`.
    std::filesystem::path prefsFile;
    // Otherwise the store the session uses; null (and no file): a fresh in-memory store. The session shares
    // it; `prefs clear` clears it.
    std::shared_ptr<engine::PrefsStore> prefs;
    // For messages ("-" for standard input).
    std::string scriptName = "-";
    // Where relative folders named by `content DIR` are found; empty: the working folder.
    std::filesystem::path scriptDir;
    // The platform facts a session starts with (the command line's --platform, --offline and --seed); the
    // script's `platform`, `network` and `seed` change them. Default: desktop, online, the generator's own seed.
    engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop;
    bool offline = false;
    std::optional<std::uint64_t> seed;
};

enum ExitCode { kAllHeld = 0, kExpectationFailed = 1, kScriptError = 2 };

// Runs the script read from `in`, writing results, failures, errors and the summary line to `out`.
int runDriverScript(std::istream& in, std::ostream& out, const DriverOptions& options);

// The same for `twinform --script FILE`: FILE "-" reads standard input; otherwise the file is opened and, unless
// the options say otherwise, names the script in messages and is where relative `content` folders are found.
// A file that cannot be read gives exit code 2 with a message.
int runDriverScriptFile(const std::string& file, std::ostream& out, DriverOptions options);

}  // namespace driver
