// Runs the built twinform-publisher: building a content pack from plain sources, and serving a folder on
// 127.0.0.1 with one log line per request.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "publisher/sdk/StringCipher.h"
#include "PublisherToolTest.h"
#include "support/FileText.h"

// Runs the tool as a child process with exactly chosen arguments and environment, and checks its
// exit code, its two output streams and the files it writes. Commands that end by themselves go
// through run(), which is spawn() followed by finish(). A server is started with spawn(), asked
// for its port by way of its output file, queried over HTTP, and must get SIGTERM before finish(),
// which would otherwise wait without end. Both streams go to fixed files in dir_ that each start
// empties, so a fixture runs one tool at a time.
extern char** environ;

namespace {

namespace fs = std::filesystem;

using namespace publishertest;

using testsupport::readFile;

// The result of one finished run; exitCode stays -1 if the tool could not be started or was ended
// by a signal.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class TwinformPublisherTool : public PublisherToolTest {
protected:
    // Starts the tool with exactly these arguments and environment; its output goes to files.
    pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // By convention the first argument is the program itself; the caller's arguments follow
        // it.
        std::vector<std::string> all{kTool};
        all.insert(all.end(), args.begin(), args.end());
        // Both arrays hold bare pointers into all and envCopy and need a null entry at the end;
        // the strings must not move or be destroyed before posix_spawn returns.
        std::vector<char*> argv, envp;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // envp takes writable char pointers, which the const parameter cannot supply, hence the
        // copy.
        std::vector<std::string> envCopy = env;
        for (auto& e : envCopy) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        // The child gets this environment alone and inherits nothing, so a pass phrase set in the
        // developer's shell cannot change a result.
        const int rc = posix_spawn(&pid, kTool.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }
    ToolRun finish(pid_t pid) {
        ToolRun r;
        int status = 0;
        // The output is read only after the process has ended, so the files are complete. A pid of
        // -1 from a failed start skips the wait.
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        r.out = readFile(dir_ / "stdout");
        r.err = readFile(dir_ / "stderr");
        return r;
    }
    ToolRun run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        return finish(spawn(args, env));
    }
};

TEST_F(TwinformPublisherTool, BuildEnciphersTextsCopiesTheRestAndLeavesUnchangedFilesAlone) {
    const fs::path src = dir_ / "src";
    const fs::path out = dir_ / "out";
    writeFile(src / "UserDetails.xml", "<Doc><IDs NativePopupCount=\"0\"/></Doc>\n");
    writeFile(src / "tips/LoadText.txt", "one\ntwo\n");
    writeFile(src / "icon.png", std::string("\x89PNG\r\n\x1a\n", 8) + "pixels");

    ToolRun r = run({"build", src.string(), out.string(), "--pass-file", (dir_ / "pass").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The .xml and the .txt, also the one in a subfolder, are enciphered; the .png is copied.
    EXPECT_EQ(r.out, out.string() + ": 2 enciphered, 1 copied, 0 unchanged\n");
    EXPECT_EQ(decipher(out / "UserDetails.xml"), "<Doc><IDs NativePopupCount=\"0\"/></Doc>\n");
    EXPECT_EQ(decipher(out / "tips/LoadText.txt"), "one\ntwo\n");
    EXPECT_EQ(readFile(out / "icon.png"), readFile(src / "icon.png"));
    // The source is full of angle brackets, so none may be left in the enciphered file.
    EXPECT_EQ(readFile(out / "UserDetails.xml").find('<'), std::string::npos);

    const std::string cipherBefore = readFile(out / "UserDetails.xml");
    writeFile(src / "tips/LoadText.txt", "one\ntwo\nthree\n");
    // The same pass phrase now comes from the environment instead of a file, and the existing pack
    // must still be recognised as made with it.
    r = run({"build", src.string(), out.string()}, {"TWINFORM_PASS_PHRASE=" + kPass});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Only LoadText.txt was edited, so the other text and the picture count as unchanged.
    EXPECT_EQ(r.out, out.string() + ": 1 enciphered, 0 copied, 2 unchanged\n");
    // Comparing the raw bytes shows that the file was not enciphered again, which a comparison of
    // the deciphered texts could not tell.
    EXPECT_EQ(readFile(out / "UserDetails.xml"), cipherBefore);
    EXPECT_EQ(decipher(out / "tips/LoadText.txt"), "one\ntwo\nthree\n");
}

TEST_F(TwinformPublisherTool, ThePassPhraseComesFromAFileTheGameSettingsOrTheEnvironmentOnly) {
    const fs::path src = dir_ / "src";
    writeFile(src / "a.xml", "<a/>");
    writeFile(dir_ / "settings.json", "{\"cipherPassphrase\": \"" + kPass + "\"}");
    ToolRun r = run({"build", src.string(), (dir_ / "o1").string(), "--settings", (dir_ / "settings.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(decipher(dir_ / "o1/a.xml"), "<a/>");

    // Two attempts to give the pass phrase as an argument, then no pass phrase at all, no OUT
    // folder and an unknown command. Arguments can be seen by other users in the process list, so
    // even a correct pass phrase is refused there.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"build", src.string(), (dir_ / "o2").string(), "--pass", kPass},
             {"build", src.string(), (dir_ / "o2").string(), "--passphrase=" + kPass},
             {"build", src.string(), (dir_ / "o2").string()},
             {"build", src.string()},
             {"frobnicate"}}) {
        r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        // The error text must not repeat the refused argument, since it could end up in a terminal
        // or a build log.
        EXPECT_EQ(r.err.find(kPass), std::string::npos) << "the pass phrase is never echoed";
        EXPECT_FALSE(fs::exists(dir_ / "o2/a.xml"));
    }
    // The key is present but holds a number, which must be rejected and not turned into a text.
    writeFile(dir_ / "bad.json", "{\"cipherPassphrase\": 3}");
    r = run({"build", src.string(), (dir_ / "o3").string(), "--settings", (dir_ / "bad.json").string()});
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(TwinformPublisherTool, ServeAnswersOn127001WithOneLinePerRequestUntilStopped) {
    writeFile(dir_ / "site/account.xml", "cipher text");
    writeFile(dir_ / "secret", "not served");
    const pid_t pid = spawn({"serve", (dir_ / "site").string(), "--port", "0"}, {});
    ASSERT_GT(pid, 0);
    // Port 0 leaves the choice to the system, so the number has to be taken from what the server
    // prints.
    const int port = servedPort(dir_ / "stdout");
    ASSERT_GT(port, 0) << readFile(dir_ / "stdout") << readFile(dir_ / "stderr");
    httplib::Client client("127.0.0.1", port);
    auto ok = client.Get("/account.xml");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, "cipher text");
    auto missing = client.Get("/missing.xml");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    // The secret lies beside the served folder, one step up from it.
    auto outside = client.Get("/../secret");
    ASSERT_TRUE(outside);
    EXPECT_NE(outside->status, 200);
    ::kill(pid, SIGTERM);
    // Waits for the server to end after SIGTERM; exit code 0 shows an orderly stop.
    const ToolRun r = finish(pid);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The log line holds method, path, status and the number of body bytes, here 11 for "cipher
    // text".
    EXPECT_NE(r.out.find("GET /account.xml 200 11\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("GET /missing.xml 404 "), std::string::npos) << r.out;
}

TEST_F(TwinformPublisherTool, ServeWebAlsoServesTheBrowserBuildFromTheSameOriginWithItsTypes) {
    writeFile(dir_ / "site/account.xml", "cipher text");
    writeFile(dir_ / "web/twinform.html", "<!doctype html>");
    // The explicit length is needed because the text begins with a zero byte, which would
    // otherwise end it at once.
    writeFile(dir_ / "web/twinform.wasm", std::string("\0asm", 4));
    writeFile(dir_ / "web/twinform.data", "packed");
    writeFile(dir_ / "web/manifest.webmanifest", "{}");
    writeFile(dir_ / "web/page.js", "0;");
    writeFile(dir_ / "secret", "not served");
    // Using one folder for both purposes must be refused. run() waits for the exit, so the real
    // server below starts with fresh output files.
    EXPECT_EQ(run({"serve", (dir_ / "site").string(), "--port", "0", "--web", (dir_ / "site").string()}, {}).exitCode, 1);
    const pid_t pid = spawn({"serve", (dir_ / "site").string(), "--port", "0", "--web", (dir_ / "web").string()}, {});
    ASSERT_GT(pid, 0);
    const int port = servedPort(dir_ / "stdout");
    ASSERT_GT(port, 0) << readFile(dir_ / "stdout") << readFile(dir_ / "stderr");
    httplib::Client client("127.0.0.1", port);
    struct Case {
        const char* path;
        int status;
        const char* type;
    };
    // /play/ without a file name has to deliver the .html page. The last two rows try to reach the
    // secret from below /play/, once with the slash encoded as %2F so that it turns into a
    // separator only after decoding.
    const Case cases[] = {
        {"/play/", 200, "text/html"},
        {"/play/twinform.wasm", 200, "application/wasm"},
        {"/play/twinform.data", 200, "application/octet-stream"},
        {"/play/manifest.webmanifest", 200, "application/manifest+json"},
        {"/play/page.js", 200, "text/javascript"},
        {"/account.xml", 200, nullptr},
        {"/play/missing.js", 404, nullptr},
        {"/play/..%2Fsecret", 404, nullptr},
        {"/play/../secret", 404, nullptr},
    };
    for (const Case& c : cases) {
        auto r = client.Get(c.path);
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, c.status) << c.path;
        // A null type marks rows where only status and body count. The others must match the type
        // exactly, with no charset added, and carry no-cache, which makes a browser ask again
        // before it reuses its copy.
        if (c.type) {
            EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << c.path;
            EXPECT_EQ(r->get_header_value("Cache-Control"), "no-cache") << c.path;
        }
        // These are the words in the secret file, so no answer may contain them, whatever its
        // status.
        EXPECT_EQ(r->body.find("not served"), std::string::npos) << c.path;
    }
    // Unchanged files are revalidated, not sent again; a rebuilt one is.
    auto first = client.Get("/play/twinform.wasm");
    ASSERT_TRUE(first);
    const std::string tag = first->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());
    auto again = client.Get("/play/twinform.wasm", {{"If-None-Match", tag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    // The new content is 12 bytes instead of 4: the zero byte, asm and the 8 characters of
    // -rebuilt.
    writeFile(dir_ / "web/twinform.wasm", std::string("\0asm-rebuilt", 12));
    auto rebuilt = client.Get("/play/twinform.wasm", {{"If-None-Match", tag}});
    ASSERT_TRUE(rebuilt);
    // The old tag no longer fits, so the running server must send the new file in full without a
    // restart.
    EXPECT_EQ(rebuilt->status, 200);
    EXPECT_EQ(rebuilt->body.size(), 12u);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(finish(pid).exitCode, 0);
}

}  // namespace
