/*
 * Starts requests, holds a strong reference to each unfinished one in a single process-wide list,
 * and brings them to their end. get() plans the address and lists the request unless it is already
 * done; advance() then settles abandoned and refused requests before handing the list to the
 * transport, which takes out what has finished. Endings pass through fail() or succeed(), which
 * free the transfer and set done_; abort() also takes the request off the list.
 */
#include "platform/engine/web/WebRequest.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace engine {

namespace {

struct Pump {
    std::vector<std::shared_ptr<WebRequest>> inFlight;
    bool offline = false;
    std::filesystem::path fileRoot;
};

// Never destroyed: requests held in static state may outlive every other static, and their transfers belong
// here.
Pump& pump() {
    static Pump* p = new Pump();
    return *p;
}

}  // namespace

// The limits are sanitized once here, so the transports read options_ as limits already in force.
WebRequest::WebRequest(PrivateTag, std::string url, WebRequestOptions options)
    : url_(std::move(url)), options_(AddressPolicy::sanitized(options)) {}

WebRequest::~WebRequest() { release(); }

std::shared_ptr<WebRequest> WebRequest::get(std::string url, WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(PrivateTag{}, std::move(url), options);
    request->start();
    if (!request->done_) pump().inFlight.push_back(request);
    return request;
}

void WebRequest::start() {
    Pump& p = pump();
    std::string error;
    const std::optional<PlannedAddress> address = AddressPolicy::plan(url_, p.fileRoot, error);
    if (!address) {
        fail(std::move(error));
        return;
    }
    // Only the error text is stored: the request stays unfinished and listed, and the next
    // advance() fails it. File addresses pass, as they need no network.
    if (p.offline && address->kind == PlannedAddress::Kind::Network) {
        deferredError_ = AddressPolicy::kOffline;
        return;
    }
    open(*address);
}

void WebRequest::fail(std::string error) {
    release();
    bytes_.clear();
    error_ = std::move(error);
    done_ = true;
}

// Unlike fail() this leaves bytes_ alone, so an HTTP error such as 404 can keep its body beside
// the error text.
void WebRequest::succeed(long responseCode, std::string statusError) {
    responseCode_ = responseCode;
    error_ = std::move(statusError);
    release();
    done_ = true;
}

float WebRequest::progress() const {
    if (done_) return 1.0f;
    return transfer_ ? std::clamp(transferProgress(), 0.0f, 1.0f) : 0.0f;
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
    // Both groups are collected first because abort() erases from inFlight, which would invalidate
    // this loop. A use count of 1 means the list holds the only reference; it is read before the
    // copy into abandoned raises it.
    for (const auto& r : p.inFlight) {
        if (r.use_count() == 1)
            abandoned.push_back(r);
        else if (!r->deferredError_.empty())
            refused.push_back(r);
    }
    for (auto& r : abandoned) r->abort();
    for (auto& r : refused) {
        // abort() takes the request off the list but leaves "Request aborted" as its error, so the
        // stored refusal is put in afterwards.
        std::string error = std::move(r->deferredError_);
        r->abort();
        r->error_ = std::move(error);
    }
    if (p.inFlight.empty()) return;
    WebRequest::performTransfers(p.inFlight);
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
        // The remainder is rounded up so that the last wait is not 0 ms, which would spin: 3.4 ms
        // left gives 3 + 1 = 4, while 25 ms left is cut to 10.
        WebRequest::waitForTransfers(static_cast<int>(std::min<long long>(
            10, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1)));
    }
}

void WebRequests::waitForActivity(double maxSeconds) {
    // Written as a negation so that NaN returns at once too.
    if (pending() == 0 || !(maxSeconds > 0)) return;
    WebRequest::waitForTransfers(static_cast<int>(std::min(maxSeconds, 1.0) * 1000.0) + 1);
}

void WebRequests::setOffline(bool offline) { pump().offline = offline; }
void WebRequests::setFileRoot(std::filesystem::path folder) { pump().fileRoot = std::move(folder); }
const std::filesystem::path& WebRequests::fileRoot() { return pump().fileRoot; }
bool WebRequests::offline() { return pump().offline; }

}  // namespace engine
