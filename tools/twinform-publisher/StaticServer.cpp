#include "StaticServer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

namespace publishertool {

namespace {

namespace fs = std::filesystem;

bool isWithin(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

bool hasControlCharacter(std::string_view text) {
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

std::string contentType(const fs::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".xml") return "application/xml";
    if (ext == ".txt") return "text/plain";
    if (ext == ".json") return "application/json";
    if (ext == ".html" || ext == ".htm") return "text/html";
    // The browser build: streaming compilation needs wasm's own type, and the manifest its own.
    if (ext == ".js" || ext == ".mjs") return "text/javascript";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".webmanifest") return "application/manifest+json";
    if (ext == ".svg") return "image/svg+xml";
    return "application/octet-stream";
}

std::string httpDate(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return buf;
}

std::optional<std::time_t> parseHttpDate(const std::string& text) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    if (!end || *end != '\0') return std::nullopt;
    return timegm(&tm);
}

// Whether an If-None-Match list names this tag (weak comparison, as for GET).
bool matchesTag(const std::string& header, const std::string& etag) {
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t comma = header.find(',', at);
        if (comma == std::string::npos) comma = header.size();
        std::string item = header.substr(at, comma - at);
        const auto first = item.find_first_not_of(" \t");
        const auto last = item.find_last_not_of(" \t");
        item = first == std::string::npos ? "" : item.substr(first, last - first + 1);
        if (item.rfind("W/", 0) == 0) item = item.substr(2);
        if (item == "*" || item == etag) return true;
        at = comma + 1;
    }
    return false;
}

struct OpenedFile {
    std::string bytes;
    struct stat st {};
};

// The file at a path that names a regular file below root, or nothing.
std::optional<OpenedFile> openBelow(const fs::path& root, const std::string& requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
    const fs::path rel = fs::path(requestPath.substr(1)).lexically_normal();
    if (!rel.empty() && *rel.begin() == "..") return std::nullopt;
    std::error_code ec;
    const fs::path file = fs::canonical(root / rel, ec);  // resolves every link on the way
    if (ec || !isWithin(file, root)) return std::nullopt;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    OpenedFile opened;
    if (::fstat(fd, &opened.st) != 0 || !S_ISREG(opened.st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    opened.bytes.resize(static_cast<std::size_t>(opened.st.st_size));
    std::size_t done = 0;
    while (done < opened.bytes.size()) {
        const ssize_t n = ::read(fd, opened.bytes.data() + done, opened.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    opened.bytes.resize(done);
    return opened;
}

void serveFile(const fs::path& root, const httplib::Request& req, httplib::Response& res, std::string_view path) {
    if (hasControlCharacter(req.path)) {
        res.status = 400;
        res.set_content("Bad Request\n", "text/plain");
        return;
    }
    auto opened = openBelow(root, std::string(path));
    if (!opened) {
        res.status = 404;
        res.set_content("Not Found\n", "text/plain");
        return;
    }
    char tag[64];
    std::snprintf(tag, sizeof tag, "\"%llx-%llx\"", static_cast<unsigned long long>(opened->bytes.size()),
                  static_cast<unsigned long long>(opened->st.st_mtim.tv_sec) * 1000000000ull +
                      static_cast<unsigned long long>(opened->st.st_mtim.tv_nsec));
    const std::string etag = tag;
    const std::time_t modified = opened->st.st_mtim.tv_sec;
    res.set_header("ETag", etag);
    res.set_header("Last-Modified", httpDate(modified));
    bool notModified = false;
    if (req.has_header("If-None-Match")) {
        notModified = matchesTag(req.get_header_value("If-None-Match"), etag);
    } else if (req.has_header("If-Modified-Since")) {
        const auto since = parseHttpDate(req.get_header_value("If-Modified-Since"));
        notModified = since && modified <= *since;
    }
    if (notModified) {
        res.status = 304;
        return;
    }
    res.status = 200;
    res.set_content(std::move(opened->bytes), contentType(std::string(path)).c_str());
}

}  // namespace

std::string escapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7f || c == '\\') {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void configureStaticServer(httplib::Server& server, const fs::path& root, std::ostream& log, std::mutex& logMutex,
                           const ServerLimits& limits, const fs::path& webBuild) {
    server.set_payload_max_length(limits.maxPayloadBytes);
    server.set_read_timeout(limits.readTimeoutMs / 1000, (limits.readTimeoutMs % 1000) * 1000);
    server.set_keep_alive_timeout(limits.keepAliveSeconds);
    // Without it every answer on a kept-alive connection waits for the client's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    const int workers = limits.workers;
    server.new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<std::size_t>(workers)); };
    // Everything is answered here, before any body is read: only reading is served, and routing by pattern
    // would not see a path holding a line feed.
    const std::size_t maxPayload = limits.maxPayloadBytes;
    server.set_pre_routing_handler([root, maxPayload, webBuild](const httplib::Request& req, httplib::Response& res) {
        auto refuse = [&res](int status, const char* text) {
            res.status = status;
            res.set_header("Connection", "close");
            res.set_content(text, "text/plain");
        };
        if (req.method != "GET" && req.method != "HEAD") {
            res.set_header("Allow", "GET, HEAD");
            refuse(405, "Method Not Allowed\n");
        } else if (req.get_header_value<std::uint64_t>("Content-Length") > maxPayload) {
            refuse(413, "Payload Too Large\n");
        } else if (!webBuild.empty() && req.path == "/play") {
            res.set_redirect("/play/");
        } else if (!webBuild.empty() && req.path.starts_with("/play/")) {
            // The browser build, revalidated on every load so that a rebuilt game is picked up at once.
            const std::string path = req.path == "/play/" ? std::string("/twinform.html") : req.path.substr(5);
            res.set_header("Cache-Control", "no-cache");
            serveFile(webBuild, req, res, path);
        } else {
            serveFile(root, req, res, req.path);
        }
        return httplib::Server::HandlerResponse::Handled;
    });
    // One line a request, never two mixed; the path escaped so it cannot forge lines or fields.
    server.set_logger([&log, &logMutex](const httplib::Request& request, const httplib::Response& response) {
        std::lock_guard lock(logMutex);
        log << escapeForLog(request.method) << " " << escapeForLog(request.path) << " " << response.status << " "
            << response.body.size() << std::endl;
    });
}

int bindExclusively(httplib::Server& server, const std::string& host, int port, std::string& reason) {
    // SO_REUSEADDR alone: a restart need not wait for old connections to time out, yet a second server on the
    // same port is refused instead of silently taking half of its connections (as SO_REUSEPORT would).
    server.set_socket_options([](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound > 0) return bound;
    // Find out why, with a socket of the same kind.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int err = 0;
    if (probe >= 0) {
        int yes = 1;
        ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, host.c_str(), &addr.sin_addr);
        if (::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) err = errno;
        ::close(probe);
    }
    if (err == EADDRINUSE)
        reason = "the port is already in use by another program";
    else if (err != 0)
        reason = std::strerror(err);
    else
        reason = "the server could not bind";
    return -1;
}

}  // namespace publishertool
