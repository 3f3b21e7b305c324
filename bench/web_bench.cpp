// What the frame loop pays for the web request pump every frame.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/engine/web/WebRequest.h"

namespace {

// Nothing in flight: the common frame.
void BM_WebRequestsAdvanceIdle(benchmark::State& state) {
    engine::WebRequests::abortAll();
    for (auto _ : state) engine::WebRequests::advance();
}
BENCHMARK(BM_WebRequestsAdvanceIdle);

// One request waiting for an answer that does not come (a listening socket that never accepts).
void BM_WebRequestsAdvanceOneWaiting(benchmark::State& state) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        state.SkipWithError("no local socket");
        if (fd >= 0) ::close(fd);
        return;
    }
    engine::WebRequestOptions options;
    options.totalTimeoutSeconds = 3600;
    auto request =
        engine::WebRequest::get("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/never", options);
    for (int i = 0; i < 100; ++i) engine::WebRequests::advance();  // connected and sent
    for (auto _ : state) engine::WebRequests::advance();
    if (request->isDone()) state.SkipWithError(("request ended: " + request->error()).c_str());
    request->abort();
    ::close(fd);
}
BENCHMARK(BM_WebRequestsAdvanceOneWaiting);

}  // namespace
