#pragma once
// The icon cache: one file per product in the persistent data folder, "<product identifier>.png", holding the
// downloaded bytes unchanged. The identifier comes from an address in a downloaded document, so it must be a
// plain file name: an empty one, "." or "..", or one holding a path separator or NUL names no cache file,
// and the icon is skipped with one log line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace publisher {

class IconCache {
public:
    // An icon is a small picture: a larger one is refused before its pixels are decoded (a few kilobytes of
    // PNG can announce hundreds of megabytes of them).
    static constexpr std::int64_t kMaxIconPixels = 4 * 1024 * 1024;
    // Whether downloaded bytes decode as an icon; only those go into the cache, which is never checked again.
    static bool decodes(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
    // An address that no request could be made for (not a web address, or holding control characters).
    static bool isRequestable(std::string_view address);
    // The one line an address that cannot be requested is logged with (error level); the icon is skipped.
    static void logRefused(const std::string& address);

    static bool isPlainFileName(std::string_view productId);
    // The cache file of a product, or none when the identifier is not a plain file name.
    static std::optional<std::string> pathFor(const std::string& productId);
    // The one line an unusable identifier is logged with (error level).
    static void logSkipped(const std::string& address);

    static bool exists(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> read(const std::string& path);
    // Writes the whole body at once: into a file of its own, then renamed over the cache file, so a reader
    // (or a crash) never meets half an icon. False, with an error line, when it could not be written.
    static bool write(const std::string& path, const std::vector<std::uint8_t>& bytes);
};

}  // namespace publisher
