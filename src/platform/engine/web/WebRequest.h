#pragma once
// Web requests: HTTP(S) GET and file addresses, on libcurl's non-blocking interface on the desktop and on the
// browser's fetch in the web build; both follow one AddressPolicy.
//
//     auto request = engine::WebRequest::get("https://example.org/doc.xml");
//     co_await engine::waitFor(request);          // in a routine; the frame loop advances transfers
//     if (request->error().empty()) use(request->text());
//
// A request starts when it is made and moves only when the frame loop calls WebRequests::advance() (step 7),
// which never blocks. Every request has a connect timeout, a total timeout, a body size cap and a redirect cap.
// Errors are text, never exceptions: a network failure gives libcurl's message, an HTTP status of 400 or more
// the status line ("HTTP/1.1 404 Not Found"). Main thread only.
//
// Addresses may come from downloaded documents, so only http, https and file addresses are requested (any other
// scheme fails at once with an error naming it), and a file address reads only a file inside the content folder
// (WebRequests::setFileRoot): see AddressPolicy.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/image/Image.h"
#include "platform/engine/web/AddressPolicy.h"

namespace engine {

class WebRequests;

class WebRequest {
    struct PrivateTag {
        explicit PrivateTag() = default;
    };

public:
    // Starts a GET of an http, https or file address. Never null; a request that cannot even start is done at
    // once with its error.
    static std::shared_ptr<WebRequest> get(std::string url, WebRequestOptions options = {});

    WebRequest(PrivateTag, std::string url, WebRequestOptions options);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    const WebRequestOptions& options() const { return options_; }

    // Finished: completed, failed, timed out or aborted.
    bool isDone() const { return done_; }
    // 0 to 1 while the body arrives (0 while its length is unknown); 1 once done.
    float progress() const;
    // "" on success.
    const std::string& error() const { return error_; }
    // The final HTTP status (0 for file addresses and for requests that got no answer).
    long responseCode() const { return responseCode_; }

    // The body received so far (all of it once done).
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // The body decoded as a PNG or JPEG image. nullopt (with *error set) while not done, after a failed
    // request, or when the body is no image.
    std::optional<Image> image(std::string* error = nullptr) const;

    // Stops the transfer; the request is then done with the error "Request aborted". No effect once done.
    void abort();

private:
    friend class WebRequests;
    // The transfer's own state, defined by the transport (native/CurlTransfer.cpp, browser/FetchTransfer.cpp).
    struct Transfer;
    struct TransferDeleter {
        void operator()(Transfer* transfer) const;
    };

    void start();
    void fail(std::string error);
    void succeed(long responseCode, std::string statusError);

    // What each transport provides.
    void open(const PlannedAddress& address);  // sets transfer_, or fails
    void release();                            // frees the transfer
    float transferProgress() const;
    // Moves every transfer without waiting; completes (and takes out of the list) the finished ones.
    static void performTransfers(std::vector<std::shared_ptr<WebRequest>>& inFlight);
    // Sleeps until a transfer has news or `milliseconds` have gone by.
    static void waitForTransfers(int milliseconds);

    std::string url_;
    WebRequestOptions options_;
    std::unique_ptr<Transfer, TransferDeleter> transfer_;
    std::vector<std::uint8_t> bytes_;
    std::string error_;
    std::string deferredError_;  // set: no transfer, fails at the next advance()
    long responseCode_ = 0;
    bool done_ = false;
};

// The pump of all requests of the process.
class WebRequests {
public:
    // Moves every transfer as far as it can go without waiting and completes the finished ones. Requests that
    // nobody but the pump holds any more are aborted here. The frame loop calls this once a frame.
    static void advance();
    // Requests in flight.
    static std::size_t pending();
    // Aborts every request in flight (shutdown).
    static void abortAll();
    // Tests and tools: advances until the request is done or maxSeconds of real time have gone by, sleeping on
    // the sockets between rounds. True when it is done.
    static bool waitUntilDone(const WebRequest& request, double maxSeconds);
    // Sleeps on the sockets of the requests in flight until one of them has something or maxSeconds of real
    // time have gone by (at once when nothing is in flight). Moves no transfer: advance() does.
    static void waitForActivity(double maxSeconds);

    // While offline, new http and https requests fail at the next advance() with "Network is unreachable";
    // file addresses still work. Lets tests and the --offline mode keep the game off the network.
    static void setOffline(bool offline);
    static bool offline();

    // The folder file addresses may read from: the content folder (Application::setContentPath sets it). A
    // relative folder is taken from the working folder at each request. Empty: no file address is read.
    static void setFileRoot(std::filesystem::path folder);
    static const std::filesystem::path& fileRoot();

private:
    friend class WebRequest;
};

}  // namespace engine
