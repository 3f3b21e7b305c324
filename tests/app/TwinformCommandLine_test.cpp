// The twinform program's command line, run as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Sanitizers.h"
#include "support/ShellCommand.h"

namespace fs = std::filesystem;

namespace {
using ProgramRun = testsupport::CommandResult;

// prefix: shell commands run before the program (ulimit ...).
ProgramRun twinform(const std::string& args, const std::string& input = "", const std::string& prefix = "") {
    // Output and errors come back merged, because the redirection covers the whole subshell,
    // prefix included. A limit set by the prefix holds for the program too, since exec keeps the
    // process. The prefix is pasted on as it stands, so it has to bring its own "&& ".
    std::string cmd = "(" + prefix + "exec " + std::string(TWINFORM_BIN_DIR) + "/twinform " + args + ") 2>&1";
    // The input is printf's format string inside single quotes: callers write \\n in C++ so that
    // printf makes the line break, and a quote or a percent sign would not come through as itself.
    // The pipeline's exit code is that of its last command, the program. Without input there is no
    // pipe, and the program inherits the test's standard input.
    if (!input.empty()) cmd = "printf '" + input + "' | " + cmd;
    return testsupport::runShell(cmd);
}

// The process id keeps test processes that run at the same time apart. The folder is removed, not
// made: a test that needs it to exist creates it, the others leave that to the program.
fs::path freshDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("tf-cli-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    return d;
}
}  // namespace

TEST(TwinformCommandLine, HelpVersionAndUsageErrors) {
    ProgramRun help = twinform("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    EXPECT_NE(help.output.find("--platform android|desktop"), std::string::npos);
    ProgramRun version = twinform("--version");
    EXPECT_EQ(version.code, 0);
    // rfind with start position 0 can match only at the very beginning, so this is a starts-with
    // check.
    EXPECT_EQ(version.output.rfind("twinform ", 0), 0u);
    struct Case {
        const char* args;
        const char* message;
    };
    // Usage errors end with 2, which a caller can tell from a failed script expectation (1) and
    // from running out of memory (3).
    for (auto c : {Case{"--bogus", "unknown option \"--bogus\""}, Case{"--seed x", "--seed needs"},
                   Case{"--platform ios", "--platform must be android or desktop"},
                   Case{"--script f.tws", "--script needs --headless"}, Case{"--data-dir", "--data-dir needs"}}) {
        ProgramRun r = twinform(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(TwinformCommandLine, HeadlessRunKeepsItsFilesInTheDataFolder) {
    fs::path dir = freshDir("data");
    // The data folder does not exist at this point, so finding the two files afterwards also shows
    // that the program made the folder.
    ProgramRun r = twinform("--headless --frames 5 --seed 3 --platform android --offline --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir / "settings.sqlite3"));
    EXPECT_TRUE(fs::exists(dir / "twinform.log"));
    fs::remove_all(dir);
}

TEST(TwinformCommandLine, ScriptFromStandardInputUsesTheDataFoldersSettings) {
    fs::path dir = freshDir("script");
    // The three runs share these arguments and so one data folder; only the script on standard
    // input differs.
    const std::string args = "--headless --data-dir " + dir.string() + " --script -";
    ProgramRun first = twinform(args, "prefs set LevelLock int 4\\nexpect prefs LevelLock == 4\\n");
    EXPECT_EQ(first.code, 0) << first.output;
    // The value was stored durably: a second session sees it.
    ProgramRun second = twinform(args, "expect prefs LevelLock == 4\\n");
    EXPECT_EQ(second.code, 0) << second.output;
    // The same stored 4 compared with 5 has to fail, which shows that the passing run before it
    // really compared the value.
    ProgramRun failing = twinform(args, "expect prefs LevelLock == 5\\n");
    EXPECT_EQ(failing.code, 1) << failing.output;
    fs::remove_all(dir);
}

TEST(TwinformCommandLine, ScriptWithoutADataFolderLeavesThePlayersSettingsAlone) {
    fs::path home = freshDir("home");
    fs::create_directories(home);
    // Clearing the variables keeps the environment of whoever runs the tests from choosing the
    // data folder, and an empty XDG variable counts as unset, which leads to the folders under
    // HOME. The blank at the end separates the assignments from the program path appended next.
    const std::string env = "env -u TWINFORM_DATA_DIR HOME=" + home.string() + " XDG_DATA_HOME= XDG_STATE_HOME= ";
    std::string cmd = "printf 'prefs set LevelLock int 9\\n' | " + env + TWINFORM_BIN_DIR +
                      "/twinform --headless --script - > /dev/null 2>&1";
    // A run that failed early would leave no settings file either, so the check below means
    // something only after a success.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(fs::exists(home / ".local/share/twinform/settings.sqlite3"));
    fs::remove_all(home);
}

// --frames N runs exactly N frames: the probe of the first scene starts in the first frame, so 0 frames (start
// up and load the scene only) never starts it.
TEST(TwinformCommandLine, FramesRunsExactlyThatManyFrames) {
    fs::path dir = freshDir("frames");
    const std::string content = std::string(TWINFORM_FIXTURES_DIR) + "/scenes/driver_content";
    for (int frames : {0, 1}) {
        ProgramRun r = twinform("--headless --frames " + std::to_string(frames) + " --content-dir " + content +
                                " --data-dir " + dir.string());
        EXPECT_EQ(r.code, 0) << r.output;
        // Both sides are truth values: with 0 frames the line must be missing (false == false),
        // with 1 frame it must be there (true == true).
        EXPECT_EQ(r.output.find("DriverProbe main started") != std::string::npos, frames > 0)
            << frames << " frames: " << r.output;
    }
    fs::remove_all(dir);
}

// A relative --content-dir is taken from the working folder, wherever the script lies.
TEST(TwinformCommandLine, RelativeContentDirIsFromTheWorkingFolder) {
    fs::path dir = freshDir("relative");
    // The script gets a folder of its own so that the two possible starting points differ: "mine"
    // exists beside "scripts", not inside it.
    fs::create_directories(dir / "scripts");
    fs::copy(std::string(TWINFORM_FIXTURES_DIR) + "/scenes/driver_content", dir / "mine", fs::copy_options::recursive);
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the program reads it.
    std::ofstream(dir / "scripts" / "s.tws") << "load DriverMain\nexpect exists /Probe\n";
    ProgramRun r = twinform("--headless --content-dir mine --script scripts/s.tws --data-dir data", "",
                            "cd " + dir.string() + " && ");
    EXPECT_EQ(r.code, 0) << r.output;
    // Only the expect line counts as an expectation; the load before it does not, hence 1.
    EXPECT_NE(r.output.find("all 1 expectations held"), std::string::npos) << r.output;
    fs::remove_all(dir);
}

// `cmake --install` gives a program that finds its content folder beside itself, run from any folder.
TEST(TwinformCommandLine, InstalledProgramRunsFromAnyFolder) {
    fs::path prefix = freshDir("prefix");
    fs::path elsewhere = freshDir("elsewhere");
    // This folder must exist for the cd below, while the prefix folder is left for the install
    // step to make.
    fs::create_directories(elsewhere);
    const std::string install = std::string(TWINFORM_CMAKE_COMMAND) + " --install " + TWINFORM_BUILD_DIR +
                                " --prefix " + prefix.string() + " > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    const fs::path content = prefix / "share/twinform/content";
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin/twinform-cipher"));
    EXPECT_TRUE(fs::is_regular_file(content / "build.json"));
    // Fatal, unlike the two checks above: the last check of this test looks for a missing
    // complaint about these settings, which says little if they were never installed.
    ASSERT_TRUE(fs::is_regular_file(content / "publisher/settings.json"));

    // With the content variable removed, the program has to find its content folder by itself. The
    // relative data folder lands in the working folder, so it goes away with "elsewhere".
    const std::string program = "cd " + elsewhere.string() + " && env -u TWINFORM_CONTENT_DIR " +
                                (prefix / TWINFORM_GAME_BINDIR / "twinform").string() + " --headless --data-dir data ";
    // Does for the installed program what twinform() does for the built one, with the same printf
    // rules for the input. The parentheses put the errors of cd and env into the output as well.
    auto run = [&](const std::string& args, const std::string& input = "") {
        std::string cmd = "(" + program + args + ") 2>&1";
        if (!input.empty()) cmd = "printf '" + input + "' | " + cmd;
        return testsupport::runShell(cmd);
    };
    // The installed program holds every layer's registrations.
    ProgramRun statics = run("--script -", "expect value static BrevantAds.UR == \"\"\\n");
    EXPECT_EQ(statics.code, 0) << statics.output;
    // Its content folder is the installed one: give that folder the driver's fixture scenes and the first one
    // loads and runs; the publisher settings installed beside them are read without a complaint.
    for (const auto& entry : fs::directory_iterator(std::string(TWINFORM_FIXTURES_DIR) + "/scenes/driver_content"))
        fs::copy(entry.path(), content / entry.path().filename(), fs::copy_options::overwrite_existing);
    ProgramRun game = run("--frames 1");
    EXPECT_EQ(game.code, 0) << game.output;
    EXPECT_NE(game.output.find("DriverProbe main started"), std::string::npos) << game.output;
    EXPECT_EQ(game.output.find("Publisher settings not loaded"), std::string::npos) << game.output;
    fs::remove_all(prefix);
    fs::remove_all(elsewhere);
}

// With the address space capped, reading a 64 MiB content file runs out of memory: one line and exit code 3,
// not an abort.
TEST(TwinformCommandLineLarge, OutOfMemoryIsOneLineAndExitCodeThree) {
    // AddressSanitizer reserves a huge range of addresses for its shadow memory, far more than the
    // cap below allows.
    if (kAddressSanitized) GTEST_SKIP() << "sanitizer builds cannot run with a capped address space";
    fs::path dir = freshDir("oom");
    fs::create_directories(dir / "content");
    // 64 << 20 is 67108864 characters, all in one JSON string, so the file is well formed and only
    // its size is the trouble.
    std::ofstream(dir / "content" / "build.json") << "{\"scenes\": [], \"padding\": \"" << std::string(64 << 20, 'a')
                                                  << "\"}";
    // ulimit -v counts in KiB: 131072 KiB are 128 MiB, so the file's text alone would take half of
    // it. The limit is set in the subshell and does not touch the test process.
    ProgramRun r = twinform("--headless --frames 1 --content-dir " + (dir / "content").string() + " --data-dir " +
                                (dir / "data").string(),
                            "", "ulimit -v 131072 && ");
    EXPECT_EQ(r.code, 3) << r.output;
    const std::string line = "twinform: out of memory\n";
    // Without this guard a shorter output would make the unsigned subtraction below wrap around,
    // and substr would throw instead of showing the output.
    ASSERT_GE(r.output.size(), line.size()) << r.output;
    EXPECT_EQ(r.output.substr(r.output.size() - line.size()), line) << r.output;
    // The C++ runtime's message for an uncaught exception begins with this word, so its absence
    // shows that the exception was caught.
    EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
    fs::remove_all(dir);
}
