// Settings that cannot reach the disk, as a player or a script author meets them: a settings file another
// process keeps locked, a data folder nobody may write in (root included), a settings path taken by a folder.
// The game says so on standard error and does not end with 0; a script says so in its `log` and its summary
// line and ends with 2.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/GameApp.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/prefs/SqlitePrefsStore.h"
#include "support/ShellCommand.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

bool setImmutable(const fs::path& dir, bool on) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// A temporary folder that may have been made unwritable: the flag comes off before the folder goes.
struct DataFolder : testsupport::TempFolder {
    DataFolder() : TempFolder("unsaved") {}
    ~DataFolder() { setImmutable(path(), false); }
};

bool canCreateIn(const fs::path& dir) {
    fs::path probe = dir / "probe";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    fs::remove(probe);
    return true;
}

// A folder in which no file can be made. Access rights stop everyone but root; for root (who ignores them) the
// file system's immutable flag does it. False when neither works here.
bool makeUnwritable(const fs::path& dir) {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (!canCreateIn(dir)) return true;
    setImmutable(dir, true);
    return !canCreateIn(dir);
}

// Another process's connection that holds the settings file's write lock until it is let go.
struct LockHolder {
    sqlite3* db = nullptr;
    explicit LockHolder(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot lock " + file.string());
    }
    ~LockHolder() {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// A data folder whose settings file exists (as after an earlier run) and that a case then spoils.
struct Situation {
    const char* name;
    // Prepares the folder; returns what must live while the program runs (a lock), or false to skip the case.
    std::function<bool(const fs::path& dir, std::shared_ptr<void>& keep)> make;
    const char* logged;  // a text the error lines of the run contain
};
void PrintTo(const Situation& s, std::ostream* os) { *os << s.name; }

std::vector<Situation> situations() {
    return {
        {"locked_by_another_process",
         [](const fs::path& dir, std::shared_ptr<void>& keep) {
             { engine::SqlitePrefsStore(dir / "settings.sqlite3").set("Earlier", 1); }
             keep = std::make_shared<LockHolder>(dir / "settings.sqlite3");
             return true;
         },
         "could not save \"LevelLock\""},
        {"read_only_folder", [](const fs::path& dir, std::shared_ptr<void>&) { return makeUnwritable(dir); },
         "could not be opened"},
        {"settings_path_is_a_folder",
         [](const fs::path& dir, std::shared_ptr<void>&) { return fs::create_directory(dir / "settings.sqlite3"); },
         "could not be opened"},
    };
}

using ProgramRun = testsupport::CommandResult;

ProgramRun twinform(const std::string& args, const std::string& input) {
    std::string cmd = "printf '" + input + "' | " + std::string(TWINFORM_BIN_DIR) + "/twinform " + args + " 2>&1";
    return testsupport::runShell(cmd);
}

class UnsavedSettings : public ::testing::TestWithParam<Situation> {};

TEST_P(UnsavedSettings, AScriptSaysSoInItsLogAndItsSummaryAndEndsWith2) {
    DataFolder dir;
    std::shared_ptr<void> keep;
    if (!GetParam().make(dir.path(), keep)) GTEST_SKIP() << "no way to make a read-only folder here";
    ProgramRun r = twinform("--headless --data-dir " + dir.path().string() + " --script -",
                            "prefs set LevelLock int 4\\nexpect prefs LevelLock == 4\\nlog\\n");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("[error] Stored settings"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(GetParam().logged), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("-: all 1 expectations held; Stored settings: 1 value was not saved and is lost\n"),
              std::string::npos)
        << r.output;
}

// Two frames of the game in this process on that data folder, storing "LevelLock" as the game does when a
// level is won; the exit code (-1 when the game did not set up), with what it wrote to standard error.
int playStoringLevelLock(const fs::path& dataDir, int level, std::string& err) {
    app::Options options;
    options.headless = true;
    options.frames = 2;
    options.dataDir = dataDir.string();
    options.contentDir = std::string(TWINFORM_FIXTURES_DIR) + "/scenes/driver_content";
    testing::internal::CaptureStderr();
    int code = -1;
    {
        app::GameApp game(options);
        std::string error;
        if (game.setUp(error)) {
            engine::Prefs::setInt("LevelLock", level);
            engine::HeadlessBackend backend;
            backend.setPaced(false);
            code = game.run(backend);
        } else {
            ADD_FAILURE() << error;
        }
    }
    err = testing::internal::GetCapturedStderr();
    return code;
}

TEST_P(UnsavedSettings, TheGameSaysSoOnStandardErrorAndDoesNotEndWith0) {
    DataFolder dir;
    std::shared_ptr<void> keep;
    if (!GetParam().make(dir.path(), keep)) GTEST_SKIP() << "no way to make a read-only folder here";
    std::string err;
    const int code = playStoringLevelLock(dir.path(), 4, err);
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find(GetParam().logged), std::string::npos) << err;
    EXPECT_NE(err.find("[error] Stored settings: 1 value was not saved and is lost\n"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Situations, UnsavedSettings, ::testing::ValuesIn(situations()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnsavedSettings, SavedSettingsEndAsBefore) {
    DataFolder dir;
    ProgramRun script = twinform("--headless --data-dir " + dir.path().string() + " --script -",
                                 "prefs set LevelLock int 4\\n");
    EXPECT_EQ(script.code, 0) << script.output;
    EXPECT_EQ(script.output, "-: all 0 expectations held\n");

    std::string err;
    const int code = playStoringLevelLock(dir.path(), 5, err);
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(err.find("not saved"), std::string::npos) << err;
    EXPECT_EQ(engine::SqlitePrefsStore(dir.path() / "settings.sqlite3").get("LevelLock"), engine::PrefValue(5));
}

TEST(UnsavedSettings, AStoreThatCannotBeOpenedIsInTheScriptsLogEvenWhenNothingIsWritten) {
    DataFolder dir;
    fs::create_directory(dir.path() / "settings.sqlite3");
    ProgramRun r = twinform("--headless --data-dir " + dir.path().string() + " --script -",
                            "expect log contains error \"Stored settings file \\\\\"" +
                                (dir.path() / "settings.sqlite3").string() +
                                "\\\\\" could not be opened (unable to open database file); settings are kept in "
                                "memory for this session\"\\n");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output, "-: all 1 expectations held\n");
}

}  // namespace
