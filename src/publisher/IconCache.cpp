/*
 * Maps a product identifier to a cache file and reads, checks and writes that file. Callers get
 * the path from pathFor first, since the file functions take a path as given and do not check it.
 * Whether bytes are an icon is likewise a separate question, to be asked before write, which
 * stores whatever it is handed.
 */
#include "publisher/IconCache.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/app/Application.h"
#include "platform/engine/image/Image.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "publisher/sdk/WebAddress.h"

namespace publisher {

bool IconCache::isPlainFileName(std::string_view id) {
    // The two dot names hold no separator, yet they refer to directories, so the loop alone would
    // let them through.
    if (id.empty() || id == "." || id == "..") return false;
    for (const char c : id)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

std::optional<std::string> IconCache::pathFor(const std::string& productId) {
    if (!isPlainFileName(productId)) return std::nullopt;
    return engine::Application::persistentDataPath() + "/" + productId + ".png";
}

namespace {
// An address as one log field: control characters shown as \xHH.
std::string shownAddress(const std::string& address) {
    std::string shown;
    // Unsigned, so bytes from 0x80 up are not taken for negative values below 0x20; UTF-8 text
    // passes unchanged.
    for (const unsigned char c : address) {
        if (c < 0x20 || c == 0x7f) {
            // Room for exactly four characters and the terminating NUL, as in "\x0a" for a line
            // feed.
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            shown += buf;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}
}  // namespace

bool IconCache::decodes(const std::vector<std::uint8_t>& bytes, std::string* error) {
    return engine::Image::decode(bytes, error, kMaxIconPixels).has_value();
}

bool IconCache::isRequestable(std::string_view address) {
    for (const unsigned char c : address)
        if (c < 0x20 || c == 0x7f) return false;
    return PlomaraAdSdk::isWebAddress(address);
}

void IconCache::logRefused(const std::string& address) {
    PlomaraAdSdk::LayerLog::error("Icon skipped: \"" + shownAddress(address) + "\" is not a web address that can be requested");
}

void IconCache::logSkipped(const std::string& address) {
    std::string shown;
    for (const char c : address) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    PlomaraAdSdk::LayerLog::error("Icon skipped: no usable product identifier in \"" + shown + "\"");
}

bool IconCache::exists(const std::string& path) {
    // With an error code the check does not throw: a path that cannot be examined counts as
    // absent, as does a directory.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::vector<std::uint8_t>> IconCache::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool IconCache::write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Process id and counter together give each write its own temporary name, such as
    // "a.png.part-812-0" and then "a.png.part-812-1", so two writes of one icon do not share a
    // file.
    static std::atomic<unsigned> serial{0};
    const std::string part = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushed before the test below, because a full disk may only show once the buffered bytes
        // are really written.
        out.flush();
        if (!out) {
            out.close();
            std::remove(part.c_str());
            engine::Log::error("Icon cache file " + path + " not written");
            return false;
        }
    }
    std::error_code ec;
    // The temporary file lies in the same folder as its target, so this is a rename within one
    // directory that replaces an existing file.
    std::filesystem::rename(part, path, ec);
    if (ec) {
        std::remove(part.c_str());
        engine::Log::error("Icon cache file " + path + " not written: " + ec.message());
        return false;
    }
    return true;
}

}  // namespace publisher
