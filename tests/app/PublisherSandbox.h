#pragma once
// A first start against a publisher server of the test's own: `twinform-publisher serve` on a free port, the
// server's files built from content-src/server under that address (--base-url), and a content folder that is the
// game's own except for its publisher pack, built from content-src/publisher under the same address. The data
// folder starts empty but for what a test stores in it.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/engine/prefs/SqlitePrefsStore.h"
#include "support/FileText.h"
#include "support/ShellCommand.h"

namespace publishertest {

namespace fs = std::filesystem;

inline std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class PublisherSandbox {
public:
    explicit PublisherSandbox(const std::string& name)
        : dir_(fs::temp_directory_path() / ("tf-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "server");
        fs::create_directories(data());
    }
    ~PublisherSandbox() {
        stopServer();
        std::error_code ec;
        if (keep_) return;
        fs::remove_all(dir_, ec);
    }
    PublisherSandbox(const PublisherSandbox&) = delete;
    PublisherSandbox& operator=(const PublisherSandbox&) = delete;

    // Starts the server, then builds its files and the content folder under its address. False with why.
    bool start(std::string& why) {
        const fs::path log = dir_ / "server.log";
        pid_ = ::fork();
        if (pid_ == 0) {
            std::string cmd = "exec " + shellQuoted(std::string(TWINFORM_BIN_DIR) + "/twinform-publisher") + " serve " +
                              shellQuoted((dir_ / "server").string()) + " --port 0 >" + shellQuoted(log.string()) + " 2>&1";
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 500 && base_.empty(); ++i) {
            const std::string text = testsupport::readFile(log);
            const auto at = text.find(" at http://127.0.0.1:");
            if (at != std::string::npos && text.find('\n', at) != std::string::npos)
                base_ = text.substr(at + 4, text.find('\n', at) - at - 4);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (base_.empty()) {
            why = "the server did not start: " + testsupport::readFile(log);
            return false;
        }
        const std::string tool = shellQuoted(std::string(TWINFORM_BIN_DIR) + "/twinform-publisher");
        const std::string settings = std::string(TWINFORM_SOURCE_CONTENT_DIR) + "/publisher/settings.json";
        for (const auto& [src, out] : {std::pair{std::string("server"), dir_ / "server"},
                                       std::pair{std::string("publisher"), content() / "publisher"}}) {
            auto built = testsupport::runShell(tool + " build " + shellQuoted(std::string(TWINFORM_SOURCE_DIR) + "/content-src/" + src) +
                                               " " + shellQuoted(out.string()) + " --settings " + shellQuoted(settings) +
                                               " --base-url " + shellQuoted(base_) + " 2>&1");
            if (built.code != 0) {
                why = "build of " + src + ": " + built.output;
                return false;
            }
        }
        // The rest of the content is the game's own.
        for (const auto& entry : fs::directory_iterator(TWINFORM_SOURCE_CONTENT_DIR))
            if (entry.path().filename() != "publisher") fs::create_symlink(entry.path(), content() / entry.path().filename());
        std::string text = testsupport::readFile(settings);
        for (std::size_t at = 0; (at = text.find(kDefaultBase, at)) != std::string::npos; at += base_.size())
            text.replace(at, std::string(kDefaultBase).size(), base_);
        std::ofstream(content() / "publisher" / "settings.json") << text;
        return true;
    }

    void stopServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    // A stored integer in the data folder's settings, as a player's earlier start would have left it.
    void store(const std::string& key, int value) { engine::SqlitePrefsStore(data() / "settings.sqlite3").set(key, value); }

    const std::string& base() const { return base_; }
    fs::path dir() const { return dir_; }
    fs::path content() const { return dir_ / "content"; }
    fs::path data() const { return dir_ / "data"; }
    std::string serverLog() const { return testsupport::readFile(dir_ / "server.log"); }
    // Keeps the folder for a look after a failure.
    void keep() { keep_ = true; }

    static constexpr const char* kDefaultBase = "http://127.0.0.1:8470/";

private:
    fs::path dir_;
    pid_t pid_ = 0;
    std::string base_;
    bool keep_ = false;
};

// The promoted apps of content-src/server/apps.json: identifier and the icon's two gradient colours.
struct PromotedIcon {
    const char* id;
    int top[3];
    int bottom[3];
};
inline constexpr PromotedIcon kPromotedIcons[] = {
    {"com.plomara.zombiecity", {0x3f, 0xa3, 0x4d}, {0x12, 0x40, 0x1a}},
    {"com.plomara.skyraiders", {0x3b, 0x8f, 0xe0}, {0x0c, 0x2e, 0x66}},
    {"com.plomara.tankstorm", {0xe0, 0x65, 0x2b}, {0x6b, 0x1d, 0x05}},
    {"com.plomara.nightracer", {0xa4, 0x4b, 0xe0}, {0x2d, 0x0b, 0x4d}},
    {"com.plomara.goldrush", {0xf2, 0xc2, 0x30}, {0x7a, 0x52, 0x00}},
};

}  // namespace publishertest
