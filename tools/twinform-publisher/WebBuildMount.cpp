#include "WebBuildMount.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace publishertool {

namespace fs = std::filesystem;

std::string WebBuildMount::contentType(const std::string& name) {
    const std::string ext = fs::path(name).extension().string();
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js" || ext == ".mjs") return "text/javascript; charset=utf-8";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".webmanifest") return "application/manifest+json";
    if (ext == ".svg") return "image/svg+xml";
    if (ext == ".png") return "image/png";
    if (ext == ".json") return "application/json";
    return "application/octet-stream";  // the packed content (.data) and anything else
}

std::string WebBuildMount::entityTag(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    const auto time = fs::last_write_time(file, ec).time_since_epoch().count();
    char tag[64];
    std::snprintf(tag, sizeof tag, "\"%llx-%llx\"", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(time));
    return tag;
}

bool WebBuildMount::install(httplib::Server& server, const fs::path& dir, std::string& error) {
    std::error_code ec;
    const fs::path root = fs::canonical(dir, ec);
    if (ec || !fs::is_regular_file(root / "twinform.html", ec)) {
        error = dir.string() + ": no browser build there (twinform.html)";
        return false;
    }
    server.Get("/play", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/play/"); });
    server.Get(R"(/play/(.*))", [root](const httplib::Request& req, httplib::Response& res) {
        std::string name = req.matches[1];
        if (name.empty()) name = "twinform.html";
        // One plain file name of the build folder: no folders, no way out of it.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name[0] == '.') {
            res.status = 404;
            return;
        }
        const fs::path file = root / name;
        std::error_code fec;
        if (!fs::is_regular_file(fs::symlink_status(file, fec))) {
            res.status = 404;
            return;
        }
        const std::string tag = entityTag(file);
        res.set_header("Cache-Control", "no-cache");
        res.set_header("ETag", tag);
        if (req.get_header_value("If-None-Match") == tag) {
            res.status = 304;
            return;
        }
        std::ifstream in(file, std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) {
            res.status = 500;
            return;
        }
        res.set_content(std::move(body), contentType(name));
    });
    return true;
}

}  // namespace publishertool
