/*
 * Checks how links are handed to an external opener program: what the program receives, which
 * addresses are let through, and that its processes are collected. A small shell script in a
 * temporary directory plays the opener and leaves its arguments in a file for the test to read
 * back. Opening does not wait for the child, so a test waits on lastChild() or calls
 * reapFinished() until none is running before it judges the outcome. Child processes and PATH
 * belong to the whole test process, so what one test leaves behind can affect another.
 */
#include "platform/backends/desktop/SystemLinkOpener.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/log/Log.h"

namespace fs = std::filesystem;
using engine::SystemLinkOpener;

namespace {
// A stand-in opener that writes its arguments, one per line, to a file.
struct FakeOpener {
    // Must stay the first member: script and out are built from it, and members are initialised in
    // the order they are declared.
    fs::path dir = fs::temp_directory_path() / ("tf-opener-" + std::to_string(::getpid()));
    fs::path script = dir / "opener";
    fs::path out = dir / "args";
    FakeOpener() {
        fs::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the script is complete and
        // no longer open for writing when it is run.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
                              << "'\n";
        // A newly written file is not executable, and the opener could not be started without
        // this.
        fs::permissions(script, fs::perms::owner_all);
    }
    ~FakeOpener() { fs::remove_all(dir); }
    std::string args() {
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};
}  // namespace

TEST(SystemLinkOpener, PassesTheLinkAsOneArgumentWithoutAShell) {
    FakeOpener fake;
    SystemLinkOpener opener(fake.script.string());
    // The ampersand, semicolon and $(...) would split the link or run commands if a shell parsed
    // it. Arriving whole as one line proves that it was passed as a single argument.
    const std::string url = "https://example.com/a?b=1&c=$(touch x);rm -rf y";
    opener.open(url);
    // waitpid gives 0 and -1 special meanings that cover other children, so a real process id is
    // required first.
    ASSERT_GT(opener.lastChild(), 0);
    int status = 0;
    ::waitpid(opener.lastChild(), &status, 0);
    EXPECT_EQ(fake.args(), url + "\n");
    EXPECT_FALSE(fs::exists(fake.dir / "x"));
}

TEST(SystemLinkOpener, RefusesAddressesOutsideWebStoreAndMail) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (auto c : {Case{"https://play.google.com/store", true}, Case{"HTTP://x", true},
                   Case{"market://details?id=com.a.b", true}, Case{"mailto:a@b.c", true},
                   Case{"file:///etc/passwd", false}, Case{"/usr/bin/xterm", false}, Case{"javascript:x", false},
                   Case{"https://a\nb", false}, Case{"", false}}) {
        EXPECT_EQ(SystemLinkOpener::allowed(c.url), c.allowed) << c.url;
    }
    engine::ScopedLogCapture log;
    SystemLinkOpener opener("/nonexistent/opener");
    opener.open("file:///etc/passwd");
    // Zero means that no child was started for the refused address.
    EXPECT_EQ(opener.lastChild(), 0);
    ASSERT_EQ(log.texts().size(), 1u);
}

TEST(SystemLinkOpener, EveryOpenerIsCollectedOnceItEnds) {
    FakeOpener fake;
    SystemLinkOpener opener(fake.script.string());
    for (int i = 0; i < 8; ++i) opener.open("https://example.com/" + std::to_string(i));
    EXPECT_GT(opener.running(), 0u);  // each open collects those that already ended
    // Waits at most 500 * 10 ms = 5 seconds, and stops as soon as no opener is running.
    for (int i = 0; i < 500 && opener.running() > 0; ++i) {
        ::usleep(10000);
        opener.reapFinished();
    }
    EXPECT_EQ(opener.running(), 0u);
    // No child of this process is left behind, ended or not.
    int status = 0;
    errno = 0;
    // With WNOHANG, 0 would mean a child still running and a positive result one that had ended
    // uncollected. Only -1 with ECHILD means there are no children.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// Whether a link can be opened at all: an allowed address and the opener program there (by path or on PATH).
TEST(SystemLinkOpener, CanOpenNeedsAnAllowedLinkAndTheOpenerProgram) {
    FakeOpener fake;
    EXPECT_TRUE(SystemLinkOpener(fake.script.string()).canOpen("https://example.com/"));
    EXPECT_FALSE(SystemLinkOpener(fake.script.string()).canOpen("file:///etc/passwd"));
    EXPECT_FALSE(SystemLinkOpener("/nonexistent/opener").canOpen("https://example.com/"));
    // The value is copied before PATH is changed, because setenv may invalidate the pointer getenv
    // returned.
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    ::setenv("PATH", fake.dir.c_str(), 1);
    EXPECT_TRUE(SystemLinkOpener("opener").canOpen("https://example.com/"));
    EXPECT_FALSE(SystemLinkOpener("no-such-opener").canOpen("https://example.com/"));
    ::setenv("PATH", saved.c_str(), 1);
}
