// twinform-publisher: the publisher's side of the game on this machine.
//   build SRC OUT      enciphers the plain sources of a content pack (.xml, .txt) and copies the rest
//   serve DIR          serves DIR (remote documents and icons) on 127.0.0.1, one log line per request
// The pass phrase comes from a file or the environment, never from the command line.

#include <pthread.h>
#include <unistd.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <httplib.h>

#include "PackBuilder.h"
#include "PromotedApps.h"
#include "StaticServer.h"
#include "platform/version/Version.h"
#include "publisher/sdk/PublisherSettingsFile.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kDefaultPort = 8470;

const char kUsageText[] =
    "usage: twinform-publisher build SRC OUT [--pass-file FILE | --settings FILE] [--base-url URL]\n"
    "       twinform-publisher serve DIR [--port N] [--web WEBDIR]\n"
    "\n"
    "build   writes the content pack of the plain sources in SRC into OUT: every .xml and .txt file enciphered\n"
    "        in the game's form (Base64 text) under the same name, every other file copied. Files whose output\n"
    "        already holds the same content are left as they are.\n"
    "serve   serves the files of DIR on http://127.0.0.1:N/ (default port 8470; 0 picks a free one) and logs\n"
    "        one line per request, until interrupted. --web WEBDIR also serves the game's browser build\n"
    "        (build/web/bin) at /play/, from the same origin.\n"
    "\n"
    "The pass phrase is the first line of the file given with --pass-file, or the \"cipherPassphrase\" of the\n"
    "game's publisher settings file given with --settings, or else the value of the environment variable\n"
    "TWINFORM_PASS_PHRASE. It is never taken from the command line.\n"
    "\n"
    "Options take their value as the next word or after \"=\" (--port=8470). --help shows this text,\n"
    "--version the version and the commit it was built from.\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be packed or the server could not start, 2 usage error.\n";

// Returns the exit status, so a caller can report and leave in one return statement.
int usageError(const std::string& message) {
    std::cerr << "twinform-publisher: " << message << "\nTry 'twinform-publisher --help'.\n";
    return kUsage;
}

struct Options {
    std::string command;
    std::vector<std::string> operands;
    std::optional<std::string> passFile;
    std::optional<std::string> settingsFile;
    std::optional<std::string> port;
    std::optional<std::string> baseUrl;
    std::optional<std::string> web;
    bool help = false;
    bool version = false;
};

std::optional<std::string> parseArguments(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::optional<std::string>& into) -> std::optional<std::string> {
            const std::size_t eq = arg.find('=');
            if (eq != std::string_view::npos) {
                into = std::string(arg.substr(eq + 1));
            } else if (i + 1 < argc) {
                into = argv[++i];
            } else {
                return std::string(arg) + " needs a value";
            }
            return std::nullopt;
        };
        auto is = [&](std::string_view name) {
            return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
                                   arg[name.size()] == '=');
        };
        std::optional<std::string> error;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (is("--pass-file")) {
            error = value(o.passFile);
        } else if (is("--settings")) {
            error = value(o.settingsFile);
        } else if (is("--port")) {
            error = value(o.port);
        } else if (is("--base-url")) {
            error = value(o.baseUrl);
        } else if (is("--web")) {
            error = value(o.web);
        } else if (arg.substr(0, 6) == "--pass") {
            // Named without its value: that would be the pass phrase.
            error = "unknown option " + std::string(arg.substr(0, arg.find('='))) +
                    " (the pass phrase is never taken from the command line: use --pass-file FILE, --settings FILE "
                    "or TWINFORM_PASS_PHRASE)";
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + std::string(arg);
        } else if (o.command.empty()) {
            o.command = std::string(arg);
        } else {
            o.operands.emplace_back(arg);
        }
        if (error) return error;
    }
    return std::nullopt;
}

// The pass phrase or a usage error.
std::optional<std::string> passPhrase(const Options& o, std::string& pass) {
    if (o.passFile && o.settingsFile) return "give --pass-file or --settings, not both";
    if (o.passFile) {
        std::ifstream in(*o.passFile, std::ios::binary);
        if (!in) return "cannot read the pass file " + *o.passFile;
        std::getline(in, pass);
        if (!pass.empty() && pass.back() == '\r') pass.pop_back();
        if (pass.empty()) return "the first line of the pass file " + *o.passFile + " is empty";
        return std::nullopt;
    }
    if (o.settingsFile) {
        PlomaraAdSdk::PublisherSettings settings;
        std::string reason;
        if (!PlomaraAdSdk::readPublisherSettingsFile(*o.settingsFile, settings, reason))
            return "settings file " + *o.settingsFile + ": " + reason;
        pass = settings.passPhrase;
        return std::nullopt;
    }
    const char* env = std::getenv("TWINFORM_PASS_PHRASE");
    if (!env || !*env) return "no pass phrase: use --pass-file FILE, --settings FILE or TWINFORM_PASS_PHRASE";
    pass = env;
    return std::nullopt;
}

constexpr std::string_view kDefaultBaseUrl = "http://127.0.0.1:8470/";

bool isBaseUrl(const std::string& url) {
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    const bool plain = std::none_of(url.begin(), url.end(), [](unsigned char c) {
        return c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '?' || c == '#';
    });
    return scheme && plain && url.size() > 8 && url.back() == '/';
}

int build(const Options& o) {
    if (o.operands.size() != 2) return usageError("build needs SRC and OUT");
    std::string pass;
    if (auto error = passPhrase(o, pass)) return usageError(*error);
    const std::string base = o.baseUrl.value_or(std::string(kDefaultBaseUrl));
    if (!isBaseUrl(base)) return usageError("--base-url needs an http:// or https:// address ending in /, not \"" + base + "\"");
    // The documents name the default base; a build for another host writes its own base in their place.
    publishertool::Rewrite rewrite;
    if (base != kDefaultBaseUrl) {
        rewrite = [&base](const std::filesystem::path& name, std::string& text) {
            const auto ext = name.extension().string();
            if (ext != ".xml" && ext != ".txt" && ext != ".html" && ext != ".json") return;
            for (std::size_t at = 0; (at = text.find(kDefaultBaseUrl, at)) != std::string::npos; at += base.size())
                text.replace(at, kDefaultBaseUrl.size(), base);
        };
    }
    const auto report = publishertool::buildPack(o.operands[0], o.operands[1], pass, rewrite);
    if (report.refused) {
        // Overlapping folders: nothing at all is written.
        for (const auto& line : report.errors) std::cerr << "twinform-publisher: " << line << "\n";
        return kUsage;
    }
    const auto apps = publishertool::writePromotedApps(o.operands[0], o.operands[1]);
    for (const auto& line : report.errors) std::cerr << "twinform-publisher: " << line << "\n";
    for (const auto& line : apps.errors) std::cerr << "twinform-publisher: " << line << "\n";
    std::cout << o.operands[1] << ": " << report.enciphered << " enciphered, " << report.copied << " copied, "
              << report.unchanged << " unchanged";
    if (apps.written + apps.unchanged > 0)
        std::cout << "; promoted apps: " << apps.written << " written, " << apps.unchanged << " unchanged";
    std::cout << "\n";
    return report.errors.empty() && apps.errors.empty() ? kOk : kFailed;
}

int serve(const Options& o) {
    if (o.operands.size() != 1) return usageError("serve needs DIR");
    if (o.passFile || o.settingsFile) return usageError("serve takes no pass phrase");
    int port = kDefaultPort;
    if (o.port) {
        try {
            std::size_t used = 0;
            port = std::stoi(*o.port, &used);
            if (used != o.port->size() || port < 0 || port > 65535) throw std::out_of_range("port");
        } catch (const std::exception&) {
            return usageError("--port needs a number from 0 to 65535");
        }
    }
    const std::string dir = o.operands[0];
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::cerr << "twinform-publisher: " << dir << ": not a folder\n";
        return kFailed;
    }

    // Interrupts are taken by a thread of their own, which stops the server outside any signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    std::mutex logMutex;
    std::filesystem::path web;
    if (o.web) {
        web = std::filesystem::canonical(*o.web, ec);
        if (ec || !std::filesystem::is_regular_file(web / "twinform.html", ec)) {
            std::cerr << "twinform-publisher: " << *o.web << ": no browser build there (twinform.html)\n";
            return kFailed;
        }
    }
    publishertool::configureStaticServer(server, std::filesystem::canonical(dir, ec), std::cout, logMutex, {}, web);
    std::string reason;
    const int bound = publishertool::bindExclusively(server, "127.0.0.1", port, reason);
    if (bound <= 0) {
        std::cerr << "twinform-publisher: cannot listen on 127.0.0.1:" << port << ": " << reason << "\n";
        return kFailed;
    }
    std::thread stopper([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    std::cout << "serving " << dir << " at http://127.0.0.1:" << bound << "/" << std::endl;
    const bool ok = server.listen_after_bind();
    // Wake the stopper if the server ended on its own.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return ok ? kOk : kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (auto error = parseArguments(argc, argv, o)) return usageError(*error);
    if (o.help) {
        std::cout << kUsageText;
        return kOk;
    }
    if (o.version) {
        std::cout << version::versionLine("twinform-publisher") << "\n";
        return kOk;
    }
    if (o.command == "build") return build(o);
    if (o.command == "serve") return serve(o);
    if (o.command.empty()) return usageError("give a command: build or serve");
    return usageError("unknown command " + o.command);
}
