#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace koboru_test {

// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, one thread per connection. The handler gets the
// request path and returns the raw answer to write; it may block (see waitForStop) to make the client wait.
// It is bounded: after a number of connections, or once its time is up, it stops listening (later connections
// are refused), so a test or tool that forgets it cannot leave it serving.
class LoopbackHttpServer {
public:
    using Handler = std::function<std::string(const std::string& path)>;

    struct Limits {
        int maxRequests = 100;
        std::chrono::milliseconds maxDuration{30000};
    };

    explicit LoopbackHttpServer(Handler handler) : LoopbackHttpServer(std::move(handler), Limits{}) {}
    LoopbackHttpServer(Handler handler, Limits limits) : _handler(std::move(handler)), _limits(limits) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_listener, 16) != 0) {
            _done = true;
            return;
        }
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _acceptor = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackHttpServer() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stopping = true;
        }
        _stopped.notify_all();
        if (_acceptor.joinable()) {
            _acceptor.join();
        }
        for (auto& t : _connections) {
            t.join();
        }
        if (_listener >= 0) {
            ::close(_listener);
        }
    }

    // 0 when the server could not listen.
    int port() const { return _port; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    int requestCount() const { return _requests.load(); }

    // For handlers that stall: returns when the server is being destroyed.
    void waitForStop() {
        std::unique_lock<std::mutex> lock(_mutex);
        _stopped.wait(lock, [this] { return _stopping; });
    }

    // Returns once the server has stopped listening: its connections or its time are used up.
    void waitUntilDone() {
        std::unique_lock<std::mutex> lock(_mutex);
        _doneChanged.wait(lock, [this] { return _done; });
    }

    static std::string answer(int status, const std::string& reason, const std::vector<std::string>& headers,
                              const std::string& body) {
        std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
        for (const auto& h : headers) {
            text += h + "\r\n";
        }
        text += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        return text;
    }

    // A port on loopback where nothing listens (bound, then closed again).
    static int closedPort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(s);
        return ntohs(address.sin_port);
    }

private:
    static constexpr int kReceiveTimeoutSeconds = 10;
    static constexpr size_t kMaxRequestBytes = 64 * 1024;

    bool stopping() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _stopping;
    }

    void acceptLoop() {
        const auto deadline = std::chrono::steady_clock::now() + _limits.maxDuration;
        int accepted = 0;
        while (!stopping() && accepted < _limits.maxRequests && std::chrono::steady_clock::now() < deadline) {
            pollfd p{_listener, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) {
                continue;
            }
            const int fd = ::accept(_listener, nullptr, nullptr);
            if (fd >= 0) {
                // A client that connects and then says nothing must not hold the server past its time.
                const timeval receiveTimeout{kReceiveTimeoutSeconds, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &receiveTimeout, sizeof receiveTimeout);
                ++accepted;
                _connections.emplace_back([this, fd] { serve(fd); });
            }
        }
        ::close(_listener);
        std::lock_guard<std::mutex> lock(_mutex);
        _listener = -1;
        _done = true;
        _doneChanged.notify_all();
    }

    void serve(int fd) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0 || request.size() > kMaxRequestBytes) {
                ::close(fd);
                return;
            }
            request.append(buffer, static_cast<size_t>(n));
        }
        ++_requests;
        // "GET /path HTTP/1.1"
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        const std::string reply = _handler(path);
        size_t sent = 0;
        while (sent < reply.size()) {
            const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            sent += static_cast<size_t>(n);
        }
        ::close(fd);
    }

    Handler _handler;
    Limits _limits;
    int _listener = -1;
    int _port = 0;
    std::thread _acceptor;
    std::vector<std::thread> _connections; // touched by the acceptor only, joined after it
    std::atomic<int> _requests{0};
    std::mutex _mutex;
    std::condition_variable _stopped;
    std::condition_variable _doneChanged;
    bool _stopping = false;
    bool _done = false;
};

} // namespace koboru_test
