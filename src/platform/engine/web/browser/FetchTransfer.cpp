// The web build's transfer: the browser's fetch (emscripten's Fetch API over XMLHttpRequest) for http and https,
// the page's own file system for file addresses (the content folder is packed into the page). The browser
// calls back between frames; the frame's pump picks up what finished.
//
// What the browser decides for itself: it follows redirects without telling how many (never to a file), it
// has one total timeout and no connect timeout, and another origin answers only with CORS headers. The body
// cap is kept while the body arrives: a transfer is stopped as soon as it has more.

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>

#include "platform/engine/web/WebRequest.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Transfers by number: the browser's callbacks carry the number, and a transfer that was let go (aborted,
// dropped) is simply no longer found.
struct Outcome {
    bool done = false;
    bool file = false;  // read from the page's file system: no HTTP status
    bool tooLarge = false;
    unsigned short status = 0;
    std::string statusText;
    std::vector<std::uint8_t> body;
    std::uint64_t received = 0, total = 0;
    Clock::time_point started;
    double timeoutSeconds = 30;
    std::size_t cap = 0;
    emscripten_fetch_t* fetch = nullptr;
};

std::map<std::uintptr_t, Outcome>& outcomes() {
    static auto* m = new std::map<std::uintptr_t, Outcome>();
    return *m;
}
std::uintptr_t nextNumber = 1;

Outcome* outcomeOf(emscripten_fetch_t* fetch) {
    auto it = outcomes().find(reinterpret_cast<std::uintptr_t>(fetch->userData));
    return it == outcomes().end() ? nullptr : &it->second;
}

void finished(emscripten_fetch_t* fetch, bool keepBody) {
    if (Outcome* o = outcomeOf(fetch)) {
        o->status = fetch->status;
        o->statusText = std::string(fetch->statusText, strnlen(fetch->statusText, sizeof fetch->statusText));
        if (keepBody && fetch->data) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(fetch->data);
            const std::size_t n = static_cast<std::size_t>(fetch->numBytes);
            if (n > o->cap) o->tooLarge = true;
            else o->body.assign(p, p + n);
        }
        o->done = true;
        o->fetch = nullptr;
    }
    emscripten_fetch_close(fetch);
}

void onSuccess(emscripten_fetch_t* fetch) { finished(fetch, true); }
void onError(emscripten_fetch_t* fetch) { finished(fetch, false); }

void onProgress(emscripten_fetch_t* fetch) {
    Outcome* o = outcomeOf(fetch);
    if (!o) return;
    o->received = fetch->dataOffset + fetch->numBytes;
    o->total = fetch->totalBytes;
    if (o->received > o->cap) {
        // More than the cap: stopped now rather than after the whole body.
        o->tooLarge = true;
        o->done = true;
        o->fetch = nullptr;
        emscripten_fetch_close(fetch);
    }
}

// node has no XMLHttpRequest: scripts run there stay offline unless they give one.
bool browserCanFetch() {
    return EM_ASM_INT({ return typeof XMLHttpRequest !== 'undefined' ? 1 : 0; }) != 0;
}

}  // namespace

struct WebRequest::Transfer {
    std::uintptr_t number = 0;
};

void WebRequest::TransferDeleter::operator()(Transfer* transfer) const { delete transfer; }

void WebRequest::open(const PlannedAddress& address) {
    if (address.kind == PlannedAddress::Kind::File) {
        // The content folder is in the page's own file system: read now, handed over at the next advance.
        std::ifstream in(address.file, std::ios::binary | std::ios::ate);
        if (!in) {
            fail("Couldn't open file " + address.file.string());
            return;
        }
        const auto size = static_cast<std::uint64_t>(in.tellg());
        if (size > options_.maxBodyBytes) {
            fail(AddressPolicy::kBodyTooLarge);
            return;
        }
        Outcome o;
        o.done = true;
        o.file = true;
        o.cap = options_.maxBodyBytes;
        o.body.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(o.body.data()), static_cast<std::streamsize>(size));
        if (!in) {
            fail("Couldn't read file " + address.file.string());
            return;
        }
        transfer_.reset(new Transfer{nextNumber++});
        outcomes().emplace(transfer_->number, std::move(o));
        return;
    }
    if (!browserCanFetch()) {
        deferredError_ = std::string(AddressPolicy::kOffline) + " (no XMLHttpRequest here)";
        return;
    }
    transfer_.reset(new Transfer{nextNumber++});
    Outcome& o = outcomes()[transfer_->number];
    o.started = Clock::now();
    o.timeoutSeconds = options_.totalTimeoutSeconds;
    o.cap = options_.maxBodyBytes;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(AddressPolicy::milliseconds(options_.totalTimeoutSeconds));
    attr.userData = reinterpret_cast<void*>(transfer_->number);
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.onprogress = onProgress;
    o.fetch = emscripten_fetch(&attr, address.url.c_str());
}

void WebRequest::release() {
    if (!transfer_) return;
    auto it = outcomes().find(transfer_->number);
    if (it != outcomes().end()) {
        emscripten_fetch_t* fetch = it->second.fetch;
        outcomes().erase(it);
        // Stops the browser's transfer; its callbacks find nothing any more.
        if (fetch) emscripten_fetch_close(fetch);
    }
    transfer_.reset();
}

float WebRequest::transferProgress() const {
    auto it = outcomes().find(transfer_->number);
    if (it == outcomes().end() || it->second.total == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(it->second.received) / static_cast<double>(it->second.total));
}

void WebRequest::performTransfers(std::vector<std::shared_ptr<WebRequest>>& inFlight) {
    std::vector<std::shared_ptr<WebRequest>> done;
    for (const auto& r : inFlight) {
        if (!r->transfer_) continue;
        auto it = outcomes().find(r->transfer_->number);
        if (it != outcomes().end() && it->second.done) done.push_back(r);
    }
    for (auto& r : done) {
        inFlight.erase(std::find(inFlight.begin(), inFlight.end(), r));
        Outcome& o = outcomes()[r->transfer_->number];
        const long code = o.status;
        r->responseCode_ = code;
        if (o.tooLarge) {
            r->fail(AddressPolicy::kBodyTooLarge);
        } else if (o.file) {
            r->bytes_ = std::move(o.body);
            r->succeed(0, "");
        } else if (code == 0) {
            const double seconds = std::chrono::duration<double>(Clock::now() - o.started).count();
            r->fail(seconds >= o.timeoutSeconds ? "Timeout was reached" : "Couldn't connect to server");
        } else if (r->transfer_ && code < 400) {
            r->bytes_ = std::move(o.body);
            r->succeed(code, "");
        } else {
            // The browser does not say which HTTP version answered.
            std::string line = "HTTP/1.1 " + std::to_string(code);
            if (!o.statusText.empty()) line += " " + o.statusText;
            r->succeed(code, AddressPolicy::statusText(line, code));
        }
    }
}

// A page cannot wait: the browser delivers answers only between frames.
void WebRequest::waitForTransfers(int) {}

}  // namespace engine
