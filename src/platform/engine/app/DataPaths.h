#pragma once
// Where the game keeps its per-user files on Linux, after the XDG base directories:
//   user data folder  = $XDG_DATA_HOME/twinform  (default ~/.local/share/twinform): the settings file
//   user state folder = $XDG_STATE_HOME/twinform (default ~/.local/state/twinform): the log file
// An override folder (the --data-dir option, else the TWINFORM_DATA_DIR environment variable) holds both, so
// a test or a second profile touches nothing else.

#include <filesystem>
#include <string>

namespace engine {

struct DataPaths {
    enum class Source { CommandLine, Environment, Xdg };

    static constexpr const char* kOverrideVariable = "TWINFORM_DATA_DIR";
    static constexpr const char* kAppFolder = "twinform";
    static constexpr const char* kSettingsFileName = "settings.sqlite3";
    static constexpr const char* kLogFileName = "twinform.log";

    std::filesystem::path dataDir;   // absolute
    std::filesystem::path stateDir;  // absolute
    Source source = Source::Xdg;

    std::filesystem::path settingsFile() const { return dataDir / kSettingsFileName; }
    std::filesystem::path logFile() const { return stateDir / kLogFileName; }

    // commandLineDir is the --data-dir value, empty when the option was not given. It wins over the
    // environment variable; an empty variable counts as unset. XDG variables that are unset, empty or not
    // absolute are ignored (as the XDG rules say), falling back to $HOME, then to the account's home folder.
    static DataPaths resolve(const std::string& commandLineDir = {});

    // Creates both folders and any missing parents with mode 0700 (existing folders are left as they are).
    // Returns false with a reason when a folder cannot be made.
    bool createFolders(std::string* error = nullptr) const;
};

}  // namespace engine
