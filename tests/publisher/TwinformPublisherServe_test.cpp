// twinform-publisher serve against hostile clients: bodies, other methods, slow senders, a second server on
// the port, links and odd bytes in paths; and the conditional requests static servers answer.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "PublisherToolTest.h"
#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using Clock = std::chrono::steady_clock;

using namespace publishertest;

// Starts the tool's serve command as a child process on the loopback address and checks its
// answers, its log and its exit. Requests that a client library would tidy up or decline to send
// go through connectTo() and rawRequest() as plain bytes, while ordinary ones use httplib. A test
// calls start(), then portOf() to learn the port from the server's output file, and only then
// connects. Servers still listed in pids_ are killed when the test ends, so a process that a test
// has already waited for must be taken off that list.
int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed socket() ends up here as well, because connect on descriptor -1 fails, so callers
    // need only check for a negative result.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    // Five seconds, zero microseconds: after that much silence recv returns -1, which keeps a mute
    // server from hanging the test.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// Sends text as it is and reads one answer: its head and as much body as it announces (a HEAD answer's length
// is not read), or whatever came before the server closed or 5 s of silence.
std::string rawRequest(int port, const std::string& text) {
    const int fd = connectTo(port);
    if (fd < 0) return "";
    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    // An answer to HEAD may announce the length of a body it does not send; waiting for those
    // bytes would last until the receive timeout.
    const bool head = text.rfind("HEAD ", 0) == 0;
    std::string answer;
    char buf[4096];
    // Ends at 0 when the server closes and at -1 on an error or timeout; whatever has arrived by
    // then is returned.
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) {
        answer.append(buf, static_cast<std::size_t>(n));
        const auto end = answer.find("\r\n\r\n");
        // The head may come in several pieces, so nothing is parsed before its blank line is
        // there.
        if (end == std::string::npos) continue;
        const auto length = answer.find("Content-Length: ");
        // A match beyond the head's end belongs to the body and is ignored. The header name with
        // its colon and space is 16 characters; for "Content-Length: 11" stoul reads 11 and stops
        // at the line end, so reading goes on until end + 4 + 11 bytes are in.
        const std::size_t body = head || length == std::string::npos || length > end
                                     ? 0
                                     : std::stoul(answer.substr(length + 16));
        if (answer.size() >= end + 4 + body) break;
    }
    ::close(fd);
    return answer;
}

// Without a line end find gives npos and the whole answer is returned, so an empty answer yields
// an empty line.
std::string statusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

// Gives each test a folder to serve, with a file outside it that must not be reachable, and keeps
// track of the servers it starts.
class TwinformPublisherServe : public PublisherToolTest {
protected:
    void SetUp() override {
        PublisherToolTest::SetUp();
        writeFile(dir_ / "site/account.xml", "cipher text");
        writeFile(dir_ / "site/icons/com.a.b.png", "png bytes");
        writeFile(dir_ / "outside/passwd", "root:x:0:0");
    }
    void TearDown() override {
        // SIGKILL also ends a server that no longer reacts to SIGTERM, and waitpid then collects
        // it so that no zombie remains.
        for (const pid_t pid : pids_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // Starts a server on that port (0: a free one); its output goes to out<n>/err<n>.
    pid_t start(int port, int n = 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The number n keeps the output of several servers in one test apart; with shared names a
        // later start would truncate the earlier log.
        const std::string out = (dir_ / ("out" + std::to_string(n))).string();
        const std::string err = (dir_ / ("err" + std::to_string(n))).string();
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> all{kTool, "serve", (dir_ / "site").string(), "--port", std::to_string(port)};
        // argv holds pointers into the strings of all, so that vector must stay alive and
        // unchanged until posix_spawn has returned.
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // An empty environment keeps variables of the calling shell from influencing the server.
        char* envp[] = {nullptr};
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, kTool.c_str(), &actions, nullptr, argv.data(), envp);
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns the error number itself instead of setting errno; a process that was
        // not started is not recorded.
        if (rc != 0) return -1;
        pids_.push_back(pid);
        return pid;
    }
    // The port the server n says it serves on, once it says so (0 if it ended or never did).
    int portOf(int n = 0) { return servedPort(dir_ / ("out" + std::to_string(n))); }
    // Asks the server to end and returns its exit code, or -1 if the signal killed it, so a result
    // of 0 proves that it handles SIGTERM and exits in an orderly way.
    int stop(pid_t pid) {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Once waited for, the pid may be given to another process, which TearDown must not kill.
        std::erase(pids_, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log(int n = 0) { return readFile(dir_ / ("out" + std::to_string(n))); }

    std::vector<pid_t> pids_;
};

TEST_F(TwinformPublisherServe, AnswersOnlyGetAndHeadAndCapsBodies) {
    // Port 0 lets the system choose a free port, so parallel test runs do not collide.
    start(0);
    const int port = portOf();
    ASSERT_GT(port, 0) << readFile(dir_ / "err0");
    struct Case {
        std::string request;
        std::string status;
    };
    // The method is judged before the body: the huge POST gets 405, while the same length on an
    // allowed GET gets 413. Both send just two bytes of the announced 400 MB, so a server waiting
    // for the rest would leave the answer empty.
    for (const Case& c : std::vector<Case>{
             {"POST /account.xml HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nabcd", "HTTP/1.1 405 Method Not Allowed"},
             {"PUT /account.xml HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
             {"DELETE /account.xml HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
             // 400 MB announced: answered at once, never buffered.
             {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 400000000\r\n\r\nab", "HTTP/1.1 405 Method Not Allowed"},
             {"GET /account.xml HTTP/1.1\r\nHost: x\r\nContent-Length: 400000000\r\n\r\nab", "HTTP/1.1 413 Payload Too Large"},
             {"HEAD /account.xml HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 200 OK"}}) {
        const std::string answer = rawRequest(port, c.request);
        EXPECT_EQ(statusLine(answer), c.status) << c.request;
        // A 405 answer has to name the methods that are allowed.
        if (c.status.find("405") != std::string::npos) {
            EXPECT_NE(answer.find("Allow: GET, HEAD\r\n"), std::string::npos);
        }
    }
    const std::string head = rawRequest(port, "HEAD /account.xml HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // 11 is the length of "cipher text": HEAD reports the size GET would send.
    EXPECT_NE(head.find("Content-Length: 11\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.substr(head.find("\r\n\r\n") + 4), "") << "HEAD sends no body";
    // After the refused requests an ordinary client must still be served.
    httplib::Client client("127.0.0.1", port);
    auto ok = client.Get("/account.xml");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->body, "cipher text");
}

TEST_F(TwinformPublisherServe, ServesOnlyRegularFilesBelowTheFolderAndRefusesOddBytes) {
    // One link leads out as a folder and the next as a single file; both must look like missing
    // paths.
    fs::create_symlink(dir_ / "outside", dir_ / "site/etcdir");
    fs::create_symlink(dir_ / "outside/passwd", dir_ / "site/passwd.xml");
    fs::create_symlink("account.xml", dir_ / "site/alias.xml");  // inside the folder: served
    // Opening a pipe for reading blocks until someone writes to it, so a server that treated it as
    // a file would hang on the request.
    ASSERT_EQ(::mkfifo((dir_ / "site/pipe.xml").c_str(), 0600), 0);
    start(0);
    const int port = portOf();
    ASSERT_GT(port, 0) << readFile(dir_ / "err0");
    struct Case {
        std::string path;
        std::string status;
    };
    // Paths that leave the folder or name no regular file get 404, also with the dots written as
    // %2e. Paths that decode to control bytes, here 00, 0a and 1b, get 400.
    for (const Case& c : std::vector<Case>{{"/account.xml", "200"},
                                           {"/alias.xml", "200"},
                                           {"/icons/com.a.b.png", "200"},
                                           {"/etcdir/passwd", "404"},
                                           {"/passwd.xml", "404"},
                                           {"/pipe.xml", "404"},
                                           {"/icons", "404"},
                                           {"/../outside/passwd", "404"},
                                           {"/%2e%2e/outside/passwd", "404"},
                                           {"/account.xml%00.png", "400"},
                                           {"/account.xml%0aGET%20/forged%20200%2011", "400"},
                                           {"/a%1bb", "400"}}) {
        const std::string answer =
            rawRequest(port, "GET " + c.path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        // "HTTP/1.1 " takes 9 characters, so the three digits of the status start at index 9.
        EXPECT_EQ(statusLine(answer).substr(9, 3), c.status) << c.path << "\n" << answer;
        EXPECT_EQ(answer.find("root:x"), std::string::npos) << c.path;
        // A path such as account.xml%00.png must not be given a picture's type because of what
        // follows the zero byte.
        if (c.status == "400") {
            EXPECT_EQ(answer.find("image/png"), std::string::npos) << c.path;
        }
    }
    const std::string alias = rawRequest(port, "GET /icons/com.a.b.png HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_NE(alias.find("Content-Type: image/png\r\n"), std::string::npos) << alias;
    // The log line may be written after the client has its answer, so the server gets a moment
    // before the log is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string lines = log();
    // The decoded %0a must not start a new line in the log, where the rest of the path would pass
    // for a request of its own.
    EXPECT_EQ(lines.find("\nGET /forged"), std::string::npos) << lines;
    // Odd bytes appear as a backslash, x and two hex digits, and a space in the path as \x20,
    // which keeps the fields of a line separable. In \x20200 the escape ends after \x20 and 200 is
    // plain text.
    EXPECT_NE(lines.find("GET /account.xml\\x0aGET\\x20/forged\\x20200\\x2011 400 "), std::string::npos) << lines;
    EXPECT_NE(lines.find("GET /account.xml\\x00.png 400 "), std::string::npos) << lines;
}

TEST_F(TwinformPublisherServe, SendsValidatorsAndAnswersConditionalRequests) {
    start(0);
    const int port = portOf();
    ASSERT_GT(port, 0) << readFile(dir_ / "err0");
    httplib::Client client("127.0.0.1", port);
    auto first = client.Get("/account.xml");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    const std::string etag = first->get_header_value("ETag");
    const std::string modified = first->get_header_value("Last-Modified");
    ASSERT_FALSE(etag.empty());
    ASSERT_NE(modified.find(" GMT"), std::string::npos) << modified;

    auto same = client.Get("/account.xml", {{"If-None-Match", etag}});
    ASSERT_TRUE(same);
    EXPECT_EQ(same->status, 304);
    EXPECT_EQ(same->body, "");
    // If-None-Match may list several tags, and one match anywhere in the list is enough for 304.
    auto listed = client.Get("/account.xml", {{"If-None-Match", "\"other\", " + etag}});
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->status, 304);
    // Sending back the server's own date means nothing newer exists, so it counts as unmodified;
    // the 1970 date below is older than the file and gets the full body.
    auto since = client.Get("/account.xml", {{"If-Modified-Since", modified}});
    ASSERT_TRUE(since);
    EXPECT_EQ(since->status, 304);
    auto older = client.Get("/account.xml", {{"If-Modified-Since", "Thu, 01 Jan 1970 00:00:00 GMT"}});
    ASSERT_TRUE(older);
    EXPECT_EQ(older->status, 200);

    // The text grows from 11 to 15 bytes, so the old tag must stop matching and the new content
    // must be sent.
    writeFile(dir_ / "site/account.xml", "new cipher text");
    auto changed = client.Get("/account.xml", {{"If-None-Match", etag}});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body, "new cipher text");
    EXPECT_NE(changed->get_header_value("ETag"), etag);
}

TEST_F(TwinformPublisherServe, ATakenPortIsRefusedWithAClearLineAndFreedAtStop) {
    const pid_t first = start(0, 0);
    const int port = portOf(0);
    ASSERT_GT(port, 0) << readFile(dir_ / "err0");
    httplib::Client client("127.0.0.1", port);
    ASSERT_TRUE(client.Get("/account.xml"));  // leaves a connection behind in TIME_WAIT after the stop

    // This server is expected to end by itself, so the test waits for it here and takes it off the
    // list.
    const pid_t second = start(port, 1);
    int status = 0;
    ASSERT_EQ(::waitpid(second, &status, 0), second);
    std::erase(pids_, second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << log(1);
    // The whole error output is compared, so any additional line would fail the test.
    EXPECT_EQ(readFile(dir_ / "err1"), "twinform-publisher: cannot listen on 127.0.0.1:" + std::to_string(port) +
                                           ": the port is already in use by another program\n");
    EXPECT_EQ(log(1).find("serving"), std::string::npos);

    // The first server has to be gone before its port is asked for again.
    EXPECT_EQ(stop(first), 0);
    start(port, 2);
    // A connection in TIME_WAIT can block a new bind to the port for a while unless the server
    // allows the address to be reused.
    EXPECT_EQ(portOf(2), port) << "the port is usable again at once: " << readFile(dir_ / "err2");
}

TEST_F(TwinformPublisherServe, SlowSendersDoNotStarveOthersAndKeptAliveAnswersAreNotDelayed) {
    start(0);
    const int port = portOf();
    ASSERT_GT(port, 0) << readFile(dir_ / "err0");
    // Clients that trickle a header byte every 2 s, more of them than a small pool has workers.
    std::atomic<bool> done{false};
    std::vector<std::thread> tricklers;
    // The request has 38 bytes, so at one byte every 2 s a sender would need over a minute and
    // none completes its request during the test.
    for (int i = 0; i < 24; ++i) {
        tricklers.emplace_back([&done, port] {
            const int fd = connectTo(port);
            const std::string request = "GET /account.xml HTTP/1.1\r\nHost: x\r\n\r\n";
            for (std::size_t k = 0; fd >= 0 && k < request.size() && !done; ++k) {
                if (::send(fd, &request[k], 1, MSG_NOSIGNAL) != 1) break;
                // The 2 s pause is cut into 20 slices of 100 ms, so a thread notices done quickly
                // and join does not take long.
                for (int t = 0; t < 20 && !done; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (fd >= 0) ::close(fd);
        });
    }
    // Gives the slow senders time to connect first; otherwise the request below might be answered
    // before they occupy anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(4, 0);
    const auto begin = Clock::now();
    auto answer = client.Get("/account.xml");
    const double waited = std::chrono::duration<double>(Clock::now() - begin).count();
    done = true;
    // The threads must be joined before the next ASSERT: it returns from the test on failure, and
    // destroying a joinable thread ends the program. They also use done by reference.
    for (auto& t : tricklers) t.join();
    ASSERT_TRUE(answer) << "no answer within 4 s while slow clients were connected";
    EXPECT_EQ(answer->status, 200);
    EXPECT_LT(waited, 2.0);

    // Twenty requests on one kept-alive connection: with Nagle's delay each would wait about 40 ms.
    httplib::Client kept("127.0.0.1", port);
    kept.set_keep_alive(true);
    // The first request opens the connection and is left out of the timing.
    ASSERT_TRUE(kept.Get("/account.xml"));
    // From here on this name hides the fixture's start(), so no further server can be started by
    // that name in this test.
    const auto start = Clock::now();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(kept.Get("/account.xml"));
    // Twenty delays of 40 ms would add up to 0.8 s, twice the limit.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.4);
}

}  // namespace
