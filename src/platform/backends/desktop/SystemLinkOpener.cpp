/*
 * Checks a link and starts the opener program for it, or calls the browser when built for the web.
 * Each call to open first collects finished children, then refuses links that allowed rejects, and
 * records a started process in children_ until reapFinished removes it. The game doesn't wait for
 * the opener to end.
 */
#include "platform/backends/desktop/SystemLinkOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/engine/log/Log.h"

#ifndef __EMSCRIPTEN__
// Passed to the child so that it inherits the game's environment, such as the variables that name
// the display.
extern char** environ;
#endif

namespace engine {

bool SystemLinkOpener::allowed(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https" && scheme != "market" && scheme != "mailto") return false;
    // A link is one line of printable text.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

void SystemLinkOpener::reapFinished() {
#ifndef __EMSCRIPTEN__
    std::erase_if(children_, [](int pid) {
        int status = 0;
        // WNOHANG makes waitpid return 0 for a child still running, which keeps it in the list.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);  // collected, or already collected by someone else
    });
#endif
}

void SystemLinkOpener::open(const std::string& url) {
    reapFinished();
    if (!allowed(url)) {
        Log::error("Not opening link with an unsupported address: " + url);
        return;
    }
#ifdef __EMSCRIPTEN__
    // In a page the browser is the opener: a new tab, which cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
#else
    // argv takes non-const char pointers, so both strings are copied into writable,
    // zero-terminated buffers.
    std::vector<char> prog(program_.begin(), program_.end());
    prog.push_back('\0');
    std::vector<char> arg(url.begin(), url.end());
    arg.push_back('\0');
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.data(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns its error number, so rc and not errno goes to strerror.
    if (rc != 0) {
        Log::error("Cannot open link with " + program_ + ": " + std::strerror(rc));
        return;
    }
    lastChild_ = pid;
    children_.push_back(pid);
#endif
}

}  // namespace engine
