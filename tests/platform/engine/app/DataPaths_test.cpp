// Where the per-user files go: the XDG rules, the override folder from the command line or the environment,
// and folder creation.

#include "platform/engine/app/DataPaths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/log/FileSink.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/SqlitePrefsStore.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::DataPaths;

namespace {

// The variables the guard below controls. It clears the ones a case leaves out, so a value set on
// the machine running the tests can't leak into a result. A name missing from this list is neither
// set nor restored, even if a case gives it a value.
const char* const kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "TWINFORM_DATA_DIR"};

// Sets the variables a case names, unsets the others, and puts everything back afterwards.
class Environment {
public:
    explicit Environment(const std::map<std::string, std::string>& values) {
        for (const char* name : kVariables) {
            const char* old = std::getenv(name);
            // The old value is copied into a string before setenv or unsetenv runs, because the
            // pointer from getenv may not survive a change to the environment.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            auto it = values.find(name);
            if (it != values.end())
                ::setenv(name, it->second.c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    // The environment belongs to the whole process, and a failed ASSERT returns from the test
    // early; restoring in the destructor covers that way out too.
    ~Environment() {
        for (auto& [name, value] : saved_) {
            // An empty optional means the variable was unset, while one holding "" was set but
            // empty. The two are put back differently.
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// One row of the table. An empty commandLine means no override was given there, and env needs only
// the variables that should be set. The rows fill the fields by position, so their order matters.
struct PathCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::string commandLine;
    std::string data;
    std::string state;
    DataPaths::Source source;
};

class DataPathsRules : public ::testing::TestWithParam<PathCase> {};

TEST_P(DataPathsRules, Resolve) {
    const PathCase& c = GetParam();
    // The guard has to stand before resolve, which reads the environment.
    Environment env(c.env);
    DataPaths paths = DataPaths::resolve(c.commandLine);
    EXPECT_EQ(paths.dataDir, fs::path(c.data));
    EXPECT_EQ(paths.stateDir, fs::path(c.state));
    EXPECT_EQ(paths.source, c.source);
    // Settings belong to the data folder and the log to the state folder. Under an override both
    // are the same folder, so /tmp/tf-env holds settings.sqlite3 and twinform.log side by side.
    EXPECT_EQ(paths.settingsFile(), fs::path(c.data) / "settings.sqlite3");
    EXPECT_EQ(paths.logFile(), fs::path(c.state) / "twinform.log");
}

using S = DataPaths::Source;
// The XDG folders get "twinform" appended, but an override folder is used as it is. In the last
// row "/tmp/a/../tf-env/" must also lose its final slash, since fs::path counts "/tmp/tf-env/" and
// "/tmp/tf-env" as different. The row names become test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataPathsRules,
    ::testing::Values(
        PathCase{"home_defaults", {{"HOME", "/home/pat"}}, "", "/home/pat/.local/share/twinform",
                 "/home/pat/.local/state/twinform", S::Xdg},
        PathCase{"xdg_folders",
                 {{"HOME", "/home/pat"}, {"XDG_DATA_HOME", "/xdg/data"}, {"XDG_STATE_HOME", "/xdg/state"}},
                 "", "/xdg/data/twinform", "/xdg/state/twinform", S::Xdg},
        PathCase{"xdg_data_only", {{"HOME", "/home/pat"}, {"XDG_DATA_HOME", "/xdg/data"}}, "", "/xdg/data/twinform",
                 "/home/pat/.local/state/twinform", S::Xdg},
        PathCase{"relative_xdg_is_ignored",
                 {{"HOME", "/home/pat"}, {"XDG_DATA_HOME", "rel/data"}, {"XDG_STATE_HOME", "rel/state"}}, "",
                 "/home/pat/.local/share/twinform", "/home/pat/.local/state/twinform", S::Xdg},
        PathCase{"empty_xdg_is_ignored", {{"HOME", "/home/pat"}, {"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", ""}}, "",
                 "/home/pat/.local/share/twinform", "/home/pat/.local/state/twinform", S::Xdg},
        PathCase{"environment_override_holds_both",
                 {{"HOME", "/home/pat"}, {"XDG_DATA_HOME", "/xdg/data"}, {"TWINFORM_DATA_DIR", "/tmp/tf-env"}}, "",
                 "/tmp/tf-env", "/tmp/tf-env", S::Environment},
        PathCase{"command_line_wins_over_environment",
                 {{"HOME", "/home/pat"}, {"TWINFORM_DATA_DIR", "/tmp/tf-env"}}, "/tmp/tf-cli", "/tmp/tf-cli",
                 "/tmp/tf-cli", S::CommandLine},
        PathCase{"empty_environment_override_is_unset", {{"HOME", "/home/pat"}, {"TWINFORM_DATA_DIR", ""}}, "",
                 "/home/pat/.local/share/twinform", "/home/pat/.local/state/twinform", S::Xdg},
        PathCase{"trailing_slash_and_dots_normalised", {{"TWINFORM_DATA_DIR", "/tmp/a/../tf-env/"}}, "",
                 "/tmp/tf-env", "/tmp/tf-env", S::Environment}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataPaths, WithoutHomeTheAccountsHomeFolderIsUsed) {
    // The empty map unsets all four variables, HOME included, which leaves the account database as
    // the source of the home folder.
    Environment env(std::map<std::string, std::string>{});
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    DataPaths paths = DataPaths::resolve();
    EXPECT_EQ(paths.dataDir, fs::path(pw->pw_dir) / ".local/share/twinform");
    EXPECT_EQ(paths.stateDir, fs::path(pw->pw_dir) / ".local/state/twinform");
}

TEST(DataPaths, RelativeOverrideIsTakenFromTheWorkingFolder) {
    Environment env(std::map<std::string, std::string>{{"HOME", "/home/pat"}});
    DataPaths paths = DataPaths::resolve("profile/two");
    // Unlike a relative XDG folder, which is ignored, a relative override counts: started in
    // /work, "profile/two" means /work/profile/two.
    EXPECT_EQ(paths.dataDir, (fs::current_path() / "profile/two").lexically_normal());
    EXPECT_TRUE(paths.dataDir.is_absolute());
}

unsigned modeOf(const fs::path& p) {
    struct stat st{};
    ::stat(p.c_str(), &st);
    // Drops the file type and keeps the permission bits. If stat fails, st is still all zeros and
    // the result is 0, which matches none of the expected modes.
    return st.st_mode & 07777;
}

TEST(DataPaths, CreatesMissingFoldersPrivateAndLeavesExistingOnesAlone) {
    testsupport::TempFolder tmp{"paths"};
    fs::create_directories(tmp.path() / "home");
    // Set outright because the mode from create_directories depends on the umask. With a umask of
    // 077 the folder would already be 0700, and the 0755 check below would fail.
    fs::permissions(tmp.path() / "home", fs::perms(0755));
    Environment env({{"HOME", (tmp.path() / "home").string()}});
    DataPaths paths = DataPaths::resolve();
    std::string error;
    ASSERT_TRUE(paths.createFolders(&error)) << error;
    EXPECT_TRUE(fs::is_directory(paths.dataDir));
    EXPECT_TRUE(fs::is_directory(paths.stateDir));
    EXPECT_EQ(modeOf(paths.dataDir), 0700u);
    EXPECT_EQ(modeOf(paths.stateDir), 0700u);
    // The folders created on the way down must be private too, not just the last one.
    EXPECT_EQ(modeOf(tmp.path() / "home" / ".local"), 0700u);
    EXPECT_EQ(modeOf(tmp.path() / "home"), 0755u);
    EXPECT_TRUE(paths.createFolders(&error)) << "a second call finds them there: " << error;
}

TEST(DataPaths, AFileInTheWayIsReported) {
    testsupport::TempFolder tmp{"paths"};
    std::ofstream(tmp.path() / "blocker") << "x";
    // A folder can't be made beneath a regular file whatever rights the user has, so this fails
    // for root as well, which a permission-based obstacle might not.
    Environment env({{"TWINFORM_DATA_DIR", (tmp.path() / "blocker" / "inner").string()}});
    std::string error;
    EXPECT_FALSE(DataPaths::resolve().createFolders(&error));
    EXPECT_NE(error.find("blocker"), std::string::npos) << error;
}

TEST(DataPaths, SettingsAndLogWorkInTheOverrideFolder) {
    testsupport::TempFolder tmp{"paths"};
    Environment env(std::map<std::string, std::string>{{"HOME", "/nonexistent-home"}});
    DataPaths paths = DataPaths::resolve((tmp.path() / "profile").string());
    ASSERT_TRUE(paths.createFolders());
    {
        // The inner block destroys this store before the next one opens the file, so the 2 read
        // back comes from disk and not from this object's memory.
        engine::SqlitePrefsStore store(paths.settingsFile());
        ASSERT_TRUE(store.persistent());
        store.set("LevelLock", 2);
    }
    engine::SqlitePrefsStore again(paths.settingsFile());
    EXPECT_EQ(again.get("LevelLock"), engine::PrefValue(2));
    engine::FileSink sink(paths.logFile());
    ASSERT_TRUE(sink.isOpen());
    sink.write(engine::LogLevel::Normal, "hello");
    // The sink is still open here, so the line must have reached the file without waiting for the
    // sink to close.
    EXPECT_GT(fs::file_size(tmp.path() / "profile" / "twinform.log"), 0u);
    EXPECT_FALSE(fs::exists("/nonexistent-home"));
}

}  // namespace
