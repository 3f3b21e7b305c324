#pragma once
// Servers on 127.0.0.1 that the web request tests start themselves: a real HTTP server (cpp-httplib) and a
// raw socket server that answers every connection with fixed bytes (status lines cpp-httplib would not send).

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace webtest {

// Starts the server on a free port of 127.0.0.1 and returns once it answers; stops it on destruction.
class HttpServer {
public:
    httplib::Server server;

    // Call after the routes are set.
    bool start() {
        // One request a connection: a kept-alive connection would hold stop() up for the keep-alive timeout.
        server.set_keep_alive_max_count(1);
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (server.is_running()) {
                httplib::Client probe("127.0.0.1", port_);
                probe.set_connection_timeout(0, 200000);
                if (probe.Get("/__ready")) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    ~HttpServer() {
        stopping = true;
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Handlers that wait must give up once this is set, so the server can stop.
    std::atomic<bool> stopping{false};

private:
    int port_ = -1;
    std::thread thread_;
};

// A socket bound to a free port of 127.0.0.1. Without listen() a connection to it is refused.
class BoundSocket {
public:
    BoundSocket() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
        socklen_t len = sizeof a;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0) port_ = ntohs(a.sin_port);
    }
    ~BoundSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    int fd() const { return fd_; }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = -1;
};

// Answers each connection with `response` once the request head has arrived, then closes it.
class RawServer {
public:
    explicit RawServer(std::string response) : response_(std::move(response)) {
        if (socket_.port() <= 0 || ::listen(socket_.fd(), 8) != 0) return;
        thread_ = std::thread([this] { serve(); });
    }
    ~RawServer() {
        stopping_ = true;
        ::shutdown(socket_.fd(), SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return socket_.port(); }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port()) + path; }

private:
    void serve() {
        while (!stopping_) {
            int c = ::accept(socket_.fd(), nullptr, nullptr);
            if (c < 0) return;
            std::string head;
            char buf[1024];
            while (head.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, static_cast<std::size_t>(n));
            }
            std::size_t sent = 0;
            while (sent < response_.size()) {
                ssize_t n = ::send(c, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(c);
        }
    }

    std::string response_;
    BoundSocket socket_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace webtest
