#pragma once
// The automation driver: runs a session script against a headless world.
//
//     twinform --headless --script FILE     (FILE "-" reads standard input, one command per line)
//
// Exit codes: 0 every expectation held, 1 at least one failed (the script runs to its end and every failure
// is reported), 2 a script or scene error (reported with its line; the script stops there).
// The command language is described in Script.h and in the README's driver section.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

namespace engine {
class PrefsStore;
}

namespace driver {

struct DriverOptions {
    // The content folder whose build.json gives the scenes `load` can name. Empty: no build list (only
    // `load empty`, `new` and `content DIR` then).
    std::filesystem::path contentDir;
    // The stored-settings store the session uses (the real one when the game was given a data folder);
    // null: a fresh in-memory store. The session shares it; `prefs clear` clears it.
    std::shared_ptr<engine::PrefsStore> prefs;
    // For messages ("-" for standard input).
    std::string scriptName = "-";
    // Where relative folders named by `content DIR` are found; empty: the working folder.
    std::filesystem::path scriptDir;
};

enum ExitCode { kAllHeld = 0, kExpectationFailed = 1, kScriptError = 2 };

int runDriverScript(std::istream& in, std::ostream& out, const DriverOptions& options);

}  // namespace driver
