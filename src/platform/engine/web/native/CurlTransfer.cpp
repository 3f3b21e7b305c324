// The desktop's transfer: libcurl's multi interface, moved a step at a time by the frame's pump.

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <thread>

#include "platform/engine/web/WebRequest.h"

#ifndef TWINFORM_VERSION
#define TWINFORM_VERSION "0"
#endif

namespace engine {

namespace {

// libcurl's global setup runs once, in the constructor, before any handle exists. The multi handle
// itself is made by the first get(); code that reads handle directly finds null until then and
// creates nothing.
struct Multi {
    CURLM* handle = nullptr;
    Multi() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    CURLM* get() {
        if (!handle) handle = curl_multi_init();
        return handle;
    }
};

// Never destroyed, like the pump whose transfers it holds.
Multi& multi() {
    static Multi* m = new Multi();
    return *m;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

}  // namespace

// libcurl keeps raw pointers to errorBuffer and to the owning request, so both must stay where
// they are until release() has cleaned up the easy handle.
struct WebRequest::Transfer {
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusLine;
    bool bodyTooLarge = false;

    // libcurl calls this from curl_multi_perform() for each piece of body. The cap is tested
    // before the piece is added, so bytes_ never exceeds it: with a cap of 1000 and 990 held, a
    // piece of 20 is refused and the 990 stay. The flag tells finish() why, since libcurl itself
    // reports only a write error.
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* r = static_cast<WebRequest*>(user);
        const size_t length = size * count;
        if (!AddressPolicy::bodyFits(r->bytes_.size(), length, r->options_.maxBodyBytes)) {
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
            r->transfer_->statusLine = std::string(trimmed(line));
            // onBody() measures the cap from the size of bytes_, so the count starts again with
            // each response.
            r->bytes_.clear();
        }
        return length;
    }

    // The request's outcome once libcurl reports the transfer done.
    static void finish(WebRequest& r, CURLcode result) {
        Transfer& t = *r.transfer_;
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        r.responseCode_ = code;
        if (result != CURLE_OK) {
            // The cap comes first because a stop by onBody() arrives here as a write error. The
            // error buffer is preferred to the generic text as it is more specific. The text is a
            // copy, since fail() frees the Transfer that holds the buffer.
            std::string text;
            if (t.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED)
                text = AddressPolicy::kBodyTooLarge;
            else if (t.errorBuffer[0])
                text = std::string(trimmed(t.errorBuffer));
            else
                text = curl_easy_strerror(result);
            // A partial body is not worth keeping.
            r.fail(std::move(text));
            return;
        }
        // An HTTP error status is still a completed transfer for libcurl, so it arrives here as
        // CURLE_OK and only the code turns it into an error.
        r.succeed(code, code >= 400 ? AddressPolicy::statusText(t.statusLine, code) : std::string());
    }
};

void WebRequest::TransferDeleter::operator()(Transfer* transfer) const { delete transfer; }

void WebRequest::open(const PlannedAddress& address) {
    CURLM* m = multi().get();
    CURL* easy = m ? curl_easy_init() : nullptr;
    if (!easy) {
        fail("Cannot start a web request: out of memory");
        return;
    }
    // transfer_ owns the easy handle before any option is set, so that fail() below frees it
    // through release().
    transfer_.reset(new Transfer());
    transfer_->easy = easy;
    const WebRequestOptions& o = options_;
    CURLcode rc = CURLE_OK;
    // After the first failing option the rest are skipped and rc keeps that error.
    // curl_easy_setopt() is variadic, so each value must already have the type its option expects,
    // hence 1L and the casts.
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, address.url.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, transfer_->errorBuffer);
    set(CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, AddressPolicy::milliseconds(o.connectTimeoutSeconds));
    set(CURLOPT_TIMEOUT_MS, AddressPolicy::milliseconds(o.totalTimeoutSeconds));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::size_t>(o.maxBodyBytes, INT64_MAX)));
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects));
    set(CURLOPT_PROTOCOLS_STR, AddressPolicy::kSchemes);
    set(CURLOPT_REDIR_PROTOCOLS_STR, AddressPolicy::kRedirectSchemes);
    set(CURLOPT_USERAGENT, "Twinform/" TWINFORM_VERSION);
    if (rc != CURLE_OK) {
        fail(std::string("Cannot start a web request: ") + curl_easy_strerror(rc));
        return;
    }
    CURLMcode mc = curl_multi_add_handle(m, easy);
    if (mc != CURLM_OK) fail(std::string("Cannot start a web request: ") + curl_multi_strerror(mc));
}

void WebRequest::release() {
    if (!transfer_) return;
    if (transfer_->easy) {
        // A handle has to leave the multi handle before it is cleaned up.
        if (CURLM* m = multi().handle) curl_multi_remove_handle(m, transfer_->easy);
        curl_easy_cleanup(transfer_->easy);
    }
    transfer_.reset();
}

float WebRequest::transferProgress() const {
    if (!transfer_->easy) return 0.0f;
    curl_off_t length = -1;
    // The length is -1 when the server announced none; refusing zero as well keeps the division
    // below valid.
    if (curl_easy_getinfo(transfer_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length <= 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(bytes_.size()) / static_cast<double>(length));
}

void WebRequest::performTransfers(std::vector<std::shared_ptr<WebRequest>>& inFlight) {
    CURLM* m = multi().handle;
    if (!m) return;
    int running = 0;
    curl_multi_perform(m, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* privateData = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &privateData);
        auto* raw = static_cast<WebRequest*>(privateData);
        const CURLcode result = msg->data.result;  // msg is invalid once its handle is removed
        auto it = std::find_if(inFlight.begin(), inFlight.end(), [raw](const auto& r) { return r.get() == raw; });
        if (it == inFlight.end()) continue;
        // This reference keeps the request alive through finish() once the list has dropped it.
        std::shared_ptr<WebRequest> request = std::move(*it);
        inFlight.erase(it);
        Transfer::finish(*request, result);
    }
}

void WebRequest::waitForTransfers(int milliseconds) {
    // With no multi handle yet, for instance when the only request was refused offline, sleeping
    // keeps waitUntilDone() from spinning.
    if (CURLM* m = multi().handle)
        curl_multi_poll(m, nullptr, 0, milliseconds, nullptr);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace engine
