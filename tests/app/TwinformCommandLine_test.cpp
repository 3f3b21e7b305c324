// The twinform program's command line, run as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Sanitizers.h"

namespace fs = std::filesystem;

namespace {
struct ProgramRun {
    int code;
    std::string output;
};

// prefix: shell commands run before the program (ulimit ...).
ProgramRun twinform(const std::string& args, const std::string& input = "", const std::string& prefix = "") {
    std::string cmd = "(" + prefix + "exec " + std::string(TWINFORM_BIN_DIR) + "/twinform " + args + ") 2>&1";
    if (!input.empty()) cmd = "printf '" + input + "' | " + cmd;
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = ::pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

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
    EXPECT_EQ(version.output.rfind("twinform ", 0), 0u);
    struct Case {
        const char* args;
        const char* message;
    };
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
    ProgramRun r = twinform("--headless --frames 5 --seed 3 --platform android --offline --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir / "settings.sqlite3"));
    EXPECT_TRUE(fs::exists(dir / "twinform.log"));
    fs::remove_all(dir);
}

TEST(TwinformCommandLine, ScriptFromStandardInputUsesTheDataFoldersSettings) {
    fs::path dir = freshDir("script");
    const std::string args = "--headless --data-dir " + dir.string() + " --script -";
    ProgramRun first = twinform(args, "prefs set LevelLock int 4\\nexpect prefs LevelLock == 4\\n");
    EXPECT_EQ(first.code, 0) << first.output;
    // The value was stored durably: a second session sees it.
    ProgramRun second = twinform(args, "expect prefs LevelLock == 4\\n");
    EXPECT_EQ(second.code, 0) << second.output;
    ProgramRun failing = twinform(args, "expect prefs LevelLock == 5\\n");
    EXPECT_EQ(failing.code, 1) << failing.output;
    fs::remove_all(dir);
}

TEST(TwinformCommandLine, ScriptWithoutADataFolderLeavesThePlayersSettingsAlone) {
    fs::path home = freshDir("home");
    fs::create_directories(home);
    const std::string env = "env -u TWINFORM_DATA_DIR HOME=" + home.string() + " XDG_DATA_HOME= XDG_STATE_HOME= ";
    std::string cmd = "printf 'prefs set LevelLock int 9\\n' | " + env + TWINFORM_BIN_DIR +
                      "/twinform --headless --script - > /dev/null 2>&1";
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
        EXPECT_EQ(r.output.find("DriverProbe main started") != std::string::npos, frames > 0)
            << frames << " frames: " << r.output;
    }
    fs::remove_all(dir);
}

// With the address space capped, reading a 64 MiB content file runs out of memory: one line and exit code 3,
// not an abort.
TEST(TwinformCommandLine, OutOfMemoryIsOneLineAndExitCodeThree) {
    if (kAddressSanitized) GTEST_SKIP() << "sanitizer builds cannot run with a capped address space";
    fs::path dir = freshDir("oom");
    fs::create_directories(dir / "content");
    std::ofstream(dir / "content" / "build.json") << "{\"scenes\": [], \"padding\": \"" << std::string(64 << 20, 'a')
                                                  << "\"}";
    ProgramRun r = twinform("--headless --frames 1 --content-dir " + (dir / "content").string() + " --data-dir " +
                                (dir / "data").string(),
                            "", "ulimit -v 131072 && ");
    EXPECT_EQ(r.code, 3) << r.output;
    const std::string line = "twinform: out of memory\n";
    ASSERT_GE(r.output.size(), line.size()) << r.output;
    EXPECT_EQ(r.output.substr(r.output.size() - line.size()), line) << r.output;
    EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
    fs::remove_all(dir);
}
