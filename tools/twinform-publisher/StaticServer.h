#pragma once
// The publisher's local file server: serves the regular files below one folder on 127.0.0.1, as static servers
// do (GET and HEAD only, ETag and Last-Modified with conditional requests), with one log line per request.
// It holds up against hostile clients: request bodies are capped, a client that stops sending is dropped
// after a short silence, links never lead out of the folder, and a path with NUL or control characters is
// refused rather than cut or written into the log.

#include <filesystem>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include <httplib.h>

namespace publishertool {

struct ServerLimits {
    std::size_t maxPayloadBytes = 64 * 1024;  // GET and HEAD carry no body worth keeping
    int workers = 64;                         // idle and slow connections each hold one for a short while
    int readTimeoutMs = 1000;                 // silence allowed between a client's bytes
    int keepAliveSeconds = 2;                 // how long an idle kept-alive connection holds its worker
};

// Sets server up to serve the files below root (canonical, must exist); every request is logged to log. With a
// webBuild folder (canonical) its files are served under /play/ too, from the same origin, revalidated on every
// load (Cache-Control: no-cache, with the ETag).
void configureStaticServer(httplib::Server& server, const std::filesystem::path& root, std::ostream& log,
                           std::mutex& logMutex, const ServerLimits& limits = {},
                           const std::filesystem::path& webBuild = {});

// Binds to host:port (0: a free one) for this server alone: another server already on the port makes it
// fail, with the reason in reason. Gives the bound port, or -1.
int bindExclusively(httplib::Server& server, const std::string& host, int port, std::string& reason);

// A request path as one log field: control characters, spaces, backslashes and bytes above 0x7e as \xHH.
std::string escapeForLog(std::string_view text);

}  // namespace publishertool
