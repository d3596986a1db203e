#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: fixed routes, recorded requests, one connection per
// request (the server answers with "Connection: close"). Each connection runs on its own thread so a
// delayed answer does not hold up the others; the destructor stops everything within a fraction of a second.
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct HttpRoute {
    int status = 200;
    // Empty braces keep designated initialisers that leave members out free of warnings.
    std::string body{};
    std::vector<std::pair<std::string, std::string>> headers{};  // sent besides Content-Length and Connection
    int delayMs = 0;                                            // wait before answering
    std::optional<std::string> reason{};                        // status line phrase; the usual one when unset
    // Content-Length sent; the body's own length when unset (a larger one makes a body cut short).
    std::optional<std::size_t> contentLength{};
    // A body of this many bytes made as it is sent (after `body`), so a huge answer costs the server no
    // memory; with announceLength false no Content-Length is sent and the closed connection ends it.
    std::size_t streamedBytes = 0;
    bool announceLength = true;
};

struct HttpReceivedRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // after '?', empty when none
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Value of the first header of that name (case-insensitive), if any.
    std::optional<std::string> Header(const std::string& name) const;
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();  // listens on an ephemeral port; throws std::runtime_error when it cannot
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path) const;

    // Paths without a route are answered 404 with the body "no route".
    void SetRoute(const std::string& path, HttpRoute route);
    // Every complete request received so far, in arrival order.
    std::vector<HttpReceivedRequest> Requests() const;

private:
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, HttpRoute> routes_;
    std::vector<HttpReceivedRequest> received_;
    std::vector<std::thread> connections_;
    std::thread acceptThread_;

    void AcceptLoop();
    void Serve(int fd);
    HttpRoute RouteFor(const std::string& path) const;
    bool WaitUnlessStopping(int milliseconds) const;
};

// The text compressed as a gzip stream, for answers sent with "Content-Encoding: gzip".
std::string Gzip(const std::string& text);

// A loopback port with nothing listening on it (bound for the rest of the program, never listened on), for
// refused connections.
int UnusedLoopbackPort();

}  // namespace testsupport
