#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the banner tests: fixed answers by path, and the
// ways a hostile or broken server misbehaves (an answer that never ends, an endless flood, a
// slow answer). One thread accepts; each connection has its own thread.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gr::test {

// A listening socket on 127.0.0.1 at a port the system picks; the port is returned in `port`.
inline int loopback_listener(int backlog, int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, backlog);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

class TestServer {
  public:
    struct Reply {
        enum class Mode {
            normal,
            never_ends,  // headers and half the body, then silence with the connection open
            flood,       // no length, bytes until the client gives up
        };
        int status = 200;
        std::string body;
        Mode mode = Mode::normal;
        int delay_ms = 0;           // before the answer starts
        bool declare_huge = false;  // flood: claim a gigabyte in Content-Length
        std::string location;       // a Location header (with a 3xx status: a redirect)
    };

    TestServer() {
        fd_ = loopback_listener(32, port_);
        accept_thread_ = std::thread([this] { accept_loop(); });
    }
    ~TestServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        accept_thread_.join();
        std::vector<std::thread> conns;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            conns.swap(connections_);
        }
        for (auto& t : conns) t.join();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Answers for a path (without its query); anything else is a 404.
    void route(const std::string& path, Reply r) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(r);
    }
    // Request targets seen so far, query included.
    std::vector<std::string> hits() {
        std::lock_guard<std::mutex> lock(mutex_);
        return hits_;
    }

  private:
    void accept_loop() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) {
                if (stop_) return;
                continue;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back([this, c] { serve(c); });
        }
    }

    bool send_all(int c, const char* data, size_t n) {
        while (n > 0) {
            const ssize_t w = ::send(c, data, n, MSG_NOSIGNAL);
            if (w <= 0) return false;
            data += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    }

    // Waits in short steps so that the server's end is never held up.
    void idle(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stop_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    void serve(int c) {
        std::string req;
        char buf[2048];
        while (req.find("\r\n\r\n") == std::string::npos && req.size() < 16384 && !stop_) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, static_cast<size_t>(n));
        }
        const size_t sp1 = req.find(' '), sp2 = req.find(' ', sp1 + 1);
        const std::string target = sp1 == std::string::npos || sp2 == std::string::npos
                                       ? ""
                                       : req.substr(sp1 + 1, sp2 - sp1 - 1);
        const std::string path = target.substr(0, target.find('?'));
        Reply r;
        r.status = 404;
        r.body = "not here";
        {
            std::lock_guard<std::mutex> lock(mutex_);
            hits_.push_back(target);
            if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
        }
        idle(r.delay_ms);
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
        if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
        if (r.mode == Reply::Mode::normal) {
            head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n\r\n";
            if (send_all(c, head.data(), head.size())) send_all(c, r.body.data(), r.body.size());
        } else if (r.mode == Reply::Mode::never_ends) {
            head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n\r\n";
            if (send_all(c, head.data(), head.size()))
                send_all(c, r.body.data(), r.body.size() / 2);
            idle(60 * 1000);
        } else {
            if (r.declare_huge) head += "Content-Length: 1073741824\r\n";
            head += "\r\n";
            const std::string chunk(64 * 1024, 'x');
            size_t sent = 0;
            if (send_all(c, head.data(), head.size()))
                while (!stop_ && sent < (1u << 30) && send_all(c, chunk.data(), chunk.size()))
                    sent += chunk.size();
        }
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread accept_thread_;
    std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::vector<std::string> hits_;
    std::vector<std::thread> connections_;
};

}  // namespace gr::test
