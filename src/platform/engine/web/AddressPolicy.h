#pragma once
// What a web request may open, whichever transfer carries it (libcurl on the desktop, the browser's fetch in
// the web build): the schemes, file addresses confined to the content folder, the limits every request
// carries and the redirects a transfer may follow. Addresses may come from downloaded documents, so these rules
// are what keeps a document from reading a player's own files or pulling an endless body.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WebRequestOptions {
    // Values that are not positive (or not finite) fall back to the defaults: a limit is always in force.
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
    std::size_t maxBodyBytes = 16u * 1024u * 1024u;
    // 0 refuses any redirect; negative falls back to the default.
    int maxRedirects = 5;
};

// An address the policy lets through, as the transfer is to open it.
struct PlannedAddress {
    enum class Kind { Network, File };
    Kind kind = Kind::Network;
    std::string scheme;  // lowercased: "http", "https" or "file"
    // Network: the address as given. File: the resolved file inside the content folder.
    std::string url;
    std::filesystem::path file;
};

class AddressPolicy {
public:
    // Schemes a request may name, and the ones a redirect may lead to (a server must never send us to a file).
    static constexpr const char* kSchemes = "http,https,file";
    static constexpr const char* kRedirectSchemes = "http,https";
    // The error of a body over its cap (libcurl's own words, so both transfers read the same).
    static constexpr const char* kBodyTooLarge = "Maximum file size exceeded";
    static constexpr const char* kOffline = "Network is unreachable";

    // The address as the transfer is to open it, or nullopt with the error text: an unknown or missing scheme
    // names itself, a file address must resolve (percent escapes, "..", symbolic links) to a file below
    // fileRoot (a relative root is taken from the working folder now; an empty one reads no file).
    static std::optional<PlannedAddress> plan(std::string_view url, const std::filesystem::path& fileRoot,
                                              std::string& error);

    // Limits that are not positive or not finite replaced by the defaults.
    static WebRequestOptions sanitized(WebRequestOptions options);
    // The limit in whole milliseconds, at least 1 (the options are sanitized first).
    static long milliseconds(double seconds);

    // True when `incoming` more bytes still fit under the cap after `received`.
    static bool bodyFits(std::size_t received, std::size_t incoming, std::size_t cap);
    // True when a transfer may follow a redirect to `target` as its `count`-th (from 1).
    static bool redirectAllowed(std::string_view target, int count, const WebRequestOptions& options);

    // "HTTP/1.1 404 Not Found" from the status line the server sent: its protocol version and reason phrase as
    // sent, a standard phrase when it sent none (HTTP/2 and the browser's fetch never do).
    static std::string statusText(std::string_view statusLine, long code);

    // The scheme of an address, lowercased ("" when it has none).
    static std::string schemeOf(std::string_view url);
    // A path as a file address that opens exactly that file.
    static std::string fileAddressOf(const std::filesystem::path& file);
};

}  // namespace engine
