/*
 * Decides which addresses may be requested and prepares what a request needs around them. plan
 * reads the scheme first: http and https addresses pass through as given, while a file address is
 * decoded, resolved on disk and accepted only below the content folder, then rebuilt from the
 * resolved path. The remaining functions are independent helpers that repair options, convert
 * timeouts, limit body size and redirects, and compose a status line. Refusals in plan come back
 * as nullopt with the reason in error.
 */
#include "platform/engine/web/AddressPolicy.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <iterator>

namespace engine {

namespace {

constexpr const char* kSchemesAllowed = "only http, https and file addresses can be requested";

std::string lowercase(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 may become.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent escapes decoded; nullopt for a malformed escape or a zero byte (no file name holds one).
std::optional<std::string> percentDecoded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '%') {
            // Two digits must follow: in "a%4", i is 1 and i + 2 equals the size 3, so the escape
            // is cut short.
            if (i + 2 >= s.size()) return std::nullopt;
            int hi = hexValue(s[i + 1]);
            int lo = hexValue(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%41" gives 4 * 16 + 1 = 65, the letter A.
            c = static_cast<char>(hi * 16 + lo);
            // Skips the digits so that decoding happens once: "%2541" becomes "%41", not "A".
            i += 2;
        }
        // Tested after decoding, so it covers a literal zero byte as well as "%00".
        if (c == '\0') return std::nullopt;
        out.push_back(c);
    }
    return out;
}

// True when `inner` lies below `outer`, both absolute and free of "." and "..": compared by whole components,
// so "/content-other" is not inside "/content".
bool isBelow(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator of the folder
        if (i == inner.end() || *i != *o) return false;
    }
    // Something must remain after the folder's components, so the folder itself does not count as
    // below itself, with or without a trailing separator.
    return i != inner.end() && !i->empty();
}

// The file a file address names, resolved, if it lies inside the root; else the error text.
std::optional<std::filesystem::path> resolveFileAddress(std::string_view url, const std::filesystem::path& root,
                                                        std::string& error) {
    namespace fs = std::filesystem;
    // plan has already found a scheme, so a colon exists.
    std::string_view rest = url.substr(url.find(':') + 1);
    // Query and fragment name no part of a file.
    rest = rest.substr(0, std::min(rest.find('?'), rest.find('#')));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        std::size_t slash = rest.find('/');
        std::string host = lowercase(rest.substr(0, slash));
        if (!host.empty() && host != "localhost") {
            error = "File address of another host: only files in the content folder can be read";
            return std::nullopt;
        }
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    // Decoding follows the cut at "?" and "#", so an escaped "%3F" stays part of the file name.
    std::optional<std::string> decoded = percentDecoded(rest);
    // A relative path is refused, as it would be resolved against the process's working directory.
    if (!decoded || decoded->empty() || decoded->front() != '/') {
        error = "Malformed file address";
        return std::nullopt;
    }
    if (root.empty()) {
        error = "File addresses cannot be read: no content folder is set";
        return std::nullopt;
    }
    // The error_code overloads report failure here instead of throwing. canonical requires the
    // folder to exist and resolves its links, so that base and target are compared in the same
    // form.
    std::error_code ec;
    fs::path base = fs::canonical(fs::absolute(root, ec), ec);
    if (ec) {
        error = "File addresses cannot be read: the content folder is missing";
        return std::nullopt;
    }
    // Symbolic links and ".." resolved as the system would when opening the file.
    fs::path target = fs::weakly_canonical(fs::path(*decoded), ec);
    // This must follow the resolving: "/content/../x" begins with the folder's components but
    // leads elsewhere.
    if (ec || !isBelow(target, base)) {
        error = "File address outside the content folder";
        return std::nullopt;
    }
    // What weakly_canonical leaves unresolved does not exist, except a link that leads nowhere: such a link
    // could lead outside once its target appears.
    fs::path walked = base;
    // isBelow has shown that target begins with base, so the walk can skip that many components:
    // for base "/srv/content" and target "/srv/content/a/b" it starts at "a".
    for (auto it = std::next(target.begin(), std::distance(base.begin(), base.end())); it != target.end(); ++it) {
        walked /= *it;
        // symlink_status looks at the link itself; status would follow it and report a dangling
        // link as not found.
        fs::file_status st = fs::symlink_status(walked, ec);
        // Nothing can exist below a missing component, so the walk ends. The path is still
        // returned: a missing file is not an error at this stage.
        if (ec || !fs::exists(st)) break;
        if (fs::is_symlink(st)) {
            error = "File address outside the content folder";
            return std::nullopt;
        }
    }
    return target;
}

// Line endings are removed only at the back, where a header line carries them; spaces and tabs go
// from both ends.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// Covers error codes only. Others, 200 included, give an empty text, and statusText then adds
// nothing after the number.
const char* standardReason(long code) {
    switch (code) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 407: return "Proxy Authentication Required";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Range Not Satisfiable";
        case 417: return "Expectation Failed";
        case 418: return "I'm a teapot";
        case 421: return "Misdirected Request";
        case 422: return "Unprocessable Entity";
        case 423: return "Locked";
        case 424: return "Failed Dependency";
        case 425: return "Too Early";
        case 426: return "Upgrade Required";
        case 428: return "Precondition Required";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 451: return "Unavailable For Legal Reasons";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        case 506: return "Variant Also Negotiates";
        case 507: return "Insufficient Storage";
        case 508: return "Loop Detected";
        case 510: return "Not Extended";
        case 511: return "Network Authentication Required";
        default: return "";
    }
}

}  // namespace

// The scheme of an address, lowercased ("" when it has none): letters, digits, "+", "-" and "." before the
// first ":", starting with a letter.
std::string AddressPolicy::schemeOf(std::string_view url) {
    std::size_t colon = url.find(':');
    // Tests for an empty prefix before looking at url[0], so an empty address never reaches the
    // index.
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    for (std::size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        // A colon later in a path does not make a scheme: "a/b:c" fails at the slash.
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return lowercase(url.substr(0, colon));
}

std::string AddressPolicy::fileAddressOf(const std::filesystem::path& p) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Bytes are taken as unsigned so that c >> 4 stays within 0 to 15 as an index into kHex. A
    // space, 32, becomes "%20"; slashes are kept as separators. percentDecoded reverses the
    // escaping.
    for (unsigned char c : p.native()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url.push_back(static_cast<char>(c));
        } else {
            url.push_back('%');
            url.push_back(kHex[c >> 4]);
            url.push_back(kHex[c & 15]);
        }
    }
    return url;
}

std::string AddressPolicy::statusText(std::string_view line, long code) {
    line = trim(line);
    std::string_view protocol = "HTTP/1.1";
    std::string_view reason;
    if (line.starts_with("HTTP/")) {
        std::size_t sp = line.find(' ');
        protocol = line.substr(0, sp);
        if (sp != std::string_view::npos) {
            // The number in the line is skipped, since the code argument is what gets printed.
            // "HTTP/2 404" has no second space, so the reason is empty and the result is "HTTP/2
            // 404 Not Found"; a reason sent by the server is kept.
            std::string_view rest = trim(line.substr(sp + 1));
            std::size_t sp2 = rest.find(' ');
            reason = sp2 == std::string_view::npos ? std::string_view{} : trim(rest.substr(sp2 + 1));
        }
    }
    std::string text(protocol);
    text += ' ';
    text += std::to_string(code);
    if (reason.empty()) reason = standardReason(code);
    if (!reason.empty()) {
        text += ' ';
        text += reason;
    }
    return text;
}

std::optional<PlannedAddress> AddressPolicy::plan(std::string_view url, const std::filesystem::path& fileRoot,
                                                  std::string& error) {
    const std::string scheme = schemeOf(url);
    if (scheme.empty()) {
        error = std::string("Address without a scheme: ") + kSchemesAllowed;
        return std::nullopt;
    }
    PlannedAddress planned;
    planned.scheme = scheme;
    if (scheme == "file") {
        auto file = resolveFileAddress(url, fileRoot, error);
        if (!file) return std::nullopt;
        planned.kind = PlannedAddress::Kind::File;
        planned.file = std::move(*file);
        // Built from the resolved path, so the planned address names the file that was checked,
        // without the original's query, fragment, links or "..".
        planned.url = fileAddressOf(planned.file);
        return planned;
    }
    if (scheme != "http" && scheme != "https") {
        // The scheme comes from the address and can be of any length, so at most 32 characters are
        // quoted.
        error = "Unsupported address scheme \"" + scheme.substr(0, 32) + "\": " + kSchemesAllowed;
        return std::nullopt;
    }
    planned.url = std::string(url);
    return planned;
}

// Each unusable setting falls back to its default on its own, and the others stay. Zero redirects
// is a valid choice and is kept, whereas zero for a timeout or the body size means the default.
WebRequestOptions AddressPolicy::sanitized(WebRequestOptions o) {
    const WebRequestOptions defaults;
    if (!std::isfinite(o.connectTimeoutSeconds) || o.connectTimeoutSeconds <= 0)
        o.connectTimeoutSeconds = defaults.connectTimeoutSeconds;
    if (!std::isfinite(o.totalTimeoutSeconds) || o.totalTimeoutSeconds <= 0)
        o.totalTimeoutSeconds = defaults.totalTimeoutSeconds;
    if (o.maxBodyBytes == 0) o.maxBodyBytes = defaults.maxBodyBytes;
    if (o.maxRedirects < 0) o.maxRedirects = defaults.maxRedirects;
    return o;
}

long AddressPolicy::milliseconds(double seconds) {
    // Not-a-number and infinity also become one millisecond, since converting them to long would
    // be undefined.
    if (!std::isfinite(seconds) || seconds <= 0) seconds = 1e-3;
    // The lower bound keeps 0.0004 seconds from rounding to 0; the upper bound, 1e9, fits even a
    // 32-bit long.
    return static_cast<long>(std::clamp(std::round(seconds * 1000.0), 1.0, 1e9));
}

bool AddressPolicy::bodyFits(std::size_t received, std::size_t incoming, std::size_t cap) {
    // Compares with the room left because received + incoming could overflow. With a cap of 100
    // and 80 received, 20 fits and 21 does not; once the cap is passed the room is 0 rather than a
    // wrapped huge number.
    return incoming <= cap - std::min(cap, received);
}

bool AddressPolicy::redirectAllowed(std::string_view target, int count, const WebRequestOptions& options) {
    // A count equal to maxRedirects still passes, so a limit of 0 refuses the first redirect when
    // counting starts at 1.
    if (count > options.maxRedirects) return false;
    // The target must be a full address: a relative one has no scheme and is refused. A file
    // address is refused as well, so a server cannot redirect a request to a local file.
    const std::string scheme = schemeOf(target);
    return scheme == "http" || scheme == "https";
}

}  // namespace engine
