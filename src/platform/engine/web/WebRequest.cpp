#include "platform/engine/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>
#include <thread>

#ifndef TWINFORM_VERSION
#define TWINFORM_VERSION "0"
#endif

namespace engine {

namespace {

struct Pump {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<WebRequest>> inFlight;
    bool offline = false;
    std::filesystem::path fileRoot;

    Pump() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    CURLM* multiHandle() {
        if (!multi) multi = curl_multi_init();
        return multi;
    }
};

// Never destroyed: requests held in static state may outlive every other static, and their handles belong here.
Pump& pump() {
    static Pump* p = new Pump();
    return *p;
}

long toMilliseconds(double seconds, double fallback) {
    if (!std::isfinite(seconds) || seconds <= 0) seconds = fallback;
    double ms = std::clamp(std::round(seconds * 1000.0), 1.0, 1e9);
    return static_cast<long>(ms);
}

WebRequestOptions sanitized(WebRequestOptions o) {
    const WebRequestOptions defaults;
    if (!std::isfinite(o.connectTimeoutSeconds) || o.connectTimeoutSeconds <= 0)
        o.connectTimeoutSeconds = defaults.connectTimeoutSeconds;
    if (!std::isfinite(o.totalTimeoutSeconds) || o.totalTimeoutSeconds <= 0)
        o.totalTimeoutSeconds = defaults.totalTimeoutSeconds;
    if (o.maxBodyBytes == 0) o.maxBodyBytes = defaults.maxBodyBytes;
    if (o.maxRedirects < 0) o.maxRedirects = defaults.maxRedirects;
    return o;
}

constexpr const char* kSchemesAllowed = "only http, https and file addresses can be requested";

std::string lowercase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The scheme of an address, lowercased ("" when it has none): letters, digits, "+", "-" and "." before the
// first ":", starting with a letter.
std::string schemeOf(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    for (std::size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return lowercase(url.substr(0, colon));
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
            if (i + 2 >= s.size()) return std::nullopt;
            int hi = hexValue(s[i + 1]);
            int lo = hexValue(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        if (c == '\0') return std::nullopt;
        out.push_back(c);
    }
    return out;
}

// A path as a file address libcurl opens exactly as given.
std::string fileAddressOf(const std::filesystem::path& p) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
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

// True when `inner` lies below `outer`, both absolute and free of "." and "..": compared by whole components,
// so "/content-other" is not inside "/content".
bool isBelow(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator of the folder
        if (i == inner.end() || *i != *o) return false;
    }
    return i != inner.end() && !i->empty();
}

// The file a file address names, resolved, if it lies inside the root; else the error text.
std::optional<std::filesystem::path> resolveFileAddress(std::string_view url, const std::filesystem::path& root,
                                                        std::string& error) {
    namespace fs = std::filesystem;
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
    std::optional<std::string> decoded = percentDecoded(rest);
    if (!decoded || decoded->empty() || decoded->front() != '/') {
        error = "Malformed file address";
        return std::nullopt;
    }
    if (root.empty()) {
        error = "File addresses cannot be read: no content folder is set";
        return std::nullopt;
    }
    std::error_code ec;
    fs::path base = fs::canonical(fs::absolute(root, ec), ec);
    if (ec) {
        error = "File addresses cannot be read: the content folder is missing";
        return std::nullopt;
    }
    // Symbolic links and ".." resolved as the system would when opening the file.
    fs::path target = fs::weakly_canonical(fs::path(*decoded), ec);
    if (ec || !isBelow(target, base)) {
        error = "File address outside the content folder";
        return std::nullopt;
    }
    // What weakly_canonical leaves unresolved does not exist, except a link that leads nowhere: such a link
    // could lead outside once its target appears.
    fs::path walked = base;
    for (auto it = std::next(target.begin(), std::distance(base.begin(), base.end())); it != target.end(); ++it) {
        walked /= *it;
        fs::file_status st = fs::symlink_status(walked, ec);
        if (ec || !fs::exists(st)) break;
        if (fs::is_symlink(st)) {
            error = "File address outside the content folder";
            return std::nullopt;
        }
    }
    return target;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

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

// "HTTP/1.1 404 Not Found" from the status line the server sent: its protocol version and reason phrase as
// sent, a standard phrase when it sent none (HTTP/2 never does).
std::string statusText(std::string_view line, long code) {
    line = trim(line);
    std::string_view protocol = "HTTP/1.1";
    std::string_view reason;
    if (line.starts_with("HTTP/")) {
        std::size_t sp = line.find(' ');
        protocol = line.substr(0, sp);
        if (sp != std::string_view::npos) {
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

}  // namespace

struct WebRequest::Transfer {
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusLine;
    bool bodyTooLarge = false;
    std::string deferredError;  // set: no transfer, fails at the next advance()

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* r = static_cast<WebRequest*>(user);
        const size_t length = size * count;
        if (length > r->options_.maxBodyBytes - std::min(r->options_.maxBodyBytes, r->bytes_.size())) {
            r->transfer_->bodyTooLarge = true;
            return 0;  // aborts the transfer
        }
        r->bytes_.insert(r->bytes_.end(), reinterpret_cast<const std::uint8_t*>(data),
                         reinterpret_cast<const std::uint8_t*>(data) + length);
        return length;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* r = static_cast<WebRequest*>(user);
        const size_t length = size * count;
        std::string_view line(data, length);
        if (line.starts_with("HTTP/")) {
            // A new response (after a redirect or an interim answer): only the last one counts.
            r->transfer_->statusLine = std::string(trim(line));
            r->bytes_.clear();
        }
        return length;
    }
};

WebRequest::WebRequest(PrivateTag, std::string url, WebRequestOptions options)
    : url_(std::move(url)), options_(sanitized(options)) {}

WebRequest::~WebRequest() { release(); }

std::shared_ptr<WebRequest> WebRequest::get(std::string url, WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(PrivateTag{}, std::move(url), options);
    request->start();
    if (!request->done_) pump().inFlight.push_back(request);
    return request;
}

void WebRequest::start() {
    Pump& p = pump();
    const std::string scheme = schemeOf(url_);
    // What libcurl is given: a network address as it is, a file address as the resolved file it names.
    std::string address = url_;
    if (scheme.empty()) {
        fail(std::string("Address without a scheme: ") + kSchemesAllowed);
        return;
    }
    if (scheme == "file") {
        std::string error;
        auto file = resolveFileAddress(url_, p.fileRoot, error);
        if (!file) {
            fail(std::move(error));
            return;
        }
        address = fileAddressOf(*file);
    } else if (scheme != "http" && scheme != "https") {
        fail("Unsupported address scheme \"" + scheme.substr(0, 32) + "\": " + kSchemesAllowed);
        return;
    }
    transfer_ = std::make_unique<Transfer>();
    if (p.offline && scheme != "file") {
        transfer_->deferredError = "Network is unreachable";
        return;
    }
    CURLM* multi = p.multiHandle();
    CURL* easy = multi ? curl_easy_init() : nullptr;
    if (!easy) {
        fail("Cannot start a web request: out of memory");
        return;
    }
    transfer_->easy = easy;
    const WebRequestOptions& o = options_;
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, address.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, transfer_->errorBuffer);
    set(CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, toMilliseconds(o.connectTimeoutSeconds, 10));
    set(CURLOPT_TIMEOUT_MS, toMilliseconds(o.totalTimeoutSeconds, 30));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::size_t>(o.maxBodyBytes, INT64_MAX)));
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects));
    set(CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must not be able to send us to a local file.
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_USERAGENT, "Twinform/" TWINFORM_VERSION);
    if (rc != CURLE_OK) {
        fail(std::string("Cannot start a web request: ") + curl_easy_strerror(rc));
        return;
    }
    CURLMcode mc = curl_multi_add_handle(multi, easy);
    if (mc != CURLM_OK) fail(std::string("Cannot start a web request: ") + curl_multi_strerror(mc));
}

void WebRequest::release() {
    if (!transfer_) return;
    if (transfer_->easy) {
        if (CURLM* multi = pump().multi) curl_multi_remove_handle(multi, transfer_->easy);
        curl_easy_cleanup(transfer_->easy);
    }
    transfer_.reset();
}

void WebRequest::fail(std::string error) {
    release();
    bytes_.clear();
    error_ = std::move(error);
    done_ = true;
}

void WebRequest::finish(int curlResult) {
    const auto result = static_cast<CURLcode>(curlResult);
    Transfer& t = *transfer_;
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    responseCode_ = code;
    if (result != CURLE_OK) {
        std::string text;
        if (t.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED)
            text = curl_easy_strerror(CURLE_FILESIZE_EXCEEDED);
        else if (t.errorBuffer[0])
            text = std::string(trim(t.errorBuffer));
        else
            text = curl_easy_strerror(result);
        // A partial body is not worth keeping.
        fail(std::move(text));
        return;
    }
    if (code >= 400) error_ = statusText(t.statusLine, code);
    release();
    done_ = true;
}

float WebRequest::progress() const {
    if (done_) return 1.0f;
    if (!transfer_ || !transfer_->easy) return 0.0f;
    curl_off_t length = -1;
    if (curl_easy_getinfo(transfer_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length <= 0)
        return 0.0f;
    double fraction = static_cast<double>(bytes_.size()) / static_cast<double>(length);
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

std::optional<Image> WebRequest::image(std::string* error) const {
    if (!done_) {
        if (error) *error = "the request is still in progress";
        return std::nullopt;
    }
    if (!error_.empty()) {
        if (error) *error = error_;
        return std::nullopt;
    }
    return Image::decode(bytes_, error);
}

void WebRequest::abort() {
    if (done_) return;
    fail("Request aborted");
    // Leaving the pump may drop the last reference to this request: keep it until we are out of here.
    std::shared_ptr<WebRequest> keep;
    auto& list = pump().inFlight;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& r) { return r.get() == this; });
    if (it != list.end()) {
        keep = std::move(*it);
        list.erase(it);
    }
}

// ---------------------------------------------------------------- the pump

void WebRequests::advance() {
    Pump& p = pump();
    if (p.inFlight.empty()) return;

    // Requests nobody waits for any more, and requests that were refused while offline.
    std::vector<std::shared_ptr<WebRequest>> abandoned, refused;
    for (const auto& r : p.inFlight) {
        if (r.use_count() == 1)
            abandoned.push_back(r);
        else if (r->transfer_ && !r->transfer_->deferredError.empty())
            refused.push_back(r);
    }
    for (auto& r : abandoned) r->abort();
    for (auto& r : refused) {
        std::string error = std::move(r->transfer_->deferredError);
        r->abort();
        r->error_ = std::move(error);
    }
    if (p.inFlight.empty() || !p.multi) return;

    int running = 0;
    curl_multi_perform(p.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(p.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* privateData = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &privateData);
        auto* raw = static_cast<WebRequest*>(privateData);
        const CURLcode result = msg->data.result;  // msg is invalid once its handle is removed
        auto it = std::find_if(p.inFlight.begin(), p.inFlight.end(), [raw](const auto& r) { return r.get() == raw; });
        if (it == p.inFlight.end()) continue;
        std::shared_ptr<WebRequest> request = std::move(*it);
        p.inFlight.erase(it);
        request->finish(result);
    }
}

std::size_t WebRequests::pending() { return pump().inFlight.size(); }

void WebRequests::abortAll() {
    auto list = pump().inFlight;  // abort() edits the pump's list
    for (auto& r : list) r->abort();
}

bool WebRequests::waitUntilDone(const WebRequest& request, double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, maxSeconds)));
    while (true) {
        advance();
        if (request.isDone()) return true;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        int waitMs = static_cast<int>(std::min<long long>(
            10, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1));
        if (CURLM* multi = pump().multi)
            curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    }
}

void WebRequests::waitForActivity(double maxSeconds) {
    if (pending() == 0 || !(maxSeconds > 0)) return;
    const int waitMs = static_cast<int>(std::min(maxSeconds, 1.0) * 1000.0) + 1;
    if (CURLM* multi = pump().multi)
        curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
}

void WebRequests::setOffline(bool offline) { pump().offline = offline; }
void WebRequests::setFileRoot(std::filesystem::path folder) { pump().fileRoot = std::move(folder); }
const std::filesystem::path& WebRequests::fileRoot() { return pump().fileRoot; }
bool WebRequests::offline() { return pump().offline; }

}  // namespace engine
