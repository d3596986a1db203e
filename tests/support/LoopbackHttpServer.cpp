/*
 * Answers HTTP requests on the loopback address from a table of fixed routes and keeps the
 * requests it has read. One thread accepts connections and starts a thread for each, which reads
 * one request, looks up its route, records it, waits out the route's delay and sends the answer
 * before closing. The routes, the recorded requests and the growing list of threads are shared
 * under one mutex. Waiting steps poll an atomic stop flag, which the destructor sets before it
 * joins the threads. A gzip helper and a source of ports that refuse connections stand beside the
 * server.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <mutex>
#include <chrono>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSliceMs = 20;                            // how often blocked steps look at the stop flag
constexpr auto kIdleLimit = std::chrono::seconds(5);    // a silent client is dropped after this
// Compared before each further read while the blank line is still missing, so the buffer can pass
// it by up to one chunk.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;

// Owns a descriptor and closes it on every way out of a scope. Copying is deleted because two
// owners would close the same number twice, perhaps after it had been given to another connection.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts matter too: tolower is undefined for a negative char.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips spaces and tabs at both ends; text made only of them gives an empty view. The result
// points into the argument's characters and must not outlive them.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char* ReasonPhrase(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 411: return "Length Required";
        case 413: return "Content Too Large";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Asks the system which port a bound socket got, which is the only way to learn it after binding
// to port 0. The answer comes in network byte order, hence ntohs.
int BoundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("LoopbackHttpServer: getsockname failed");
    }
    return ntohs(address.sin_port);
}

// Binds a fresh socket to 127.0.0.1 on an ephemeral port; throws when the system refuses.
int BindLoopbackSocket() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("LoopbackHttpServer: socket failed");
    // Port 0 leaves the choice to the system, so servers running side by side do not collide.
    const sockaddr_in address = LoopbackAddress(0);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        throw std::runtime_error("LoopbackHttpServer: bind failed");
    }
    return fd;
}

// Waits for the socket to become ready; false when stopping or the client stayed silent too long.
bool WaitReady(int fd, short events, const std::atomic<bool>& stopping) {
    // The limit starts afresh with each call, so a slow client is kept as long as some bytes move
    // within every five seconds.
    const auto deadline = Clock::now() + kIdleLimit;
    while (!stopping && Clock::now() < deadline) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, kSliceMs);
        // Error and hang-up events count as ready as well; the recv or send that follows then
        // reports them.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
    return false;
}

// Appends what arrives to the buffer; false on end of stream, error, silence or stop.
bool ReceiveMore(int fd, std::string& buffer, const std::atomic<bool>& stopping) {
    if (!WaitReady(fd, POLLIN, stopping)) return false;
    char chunk[16 * 1024];
    const ssize_t count = ::recv(fd, chunk, sizeof(chunk), 0);
    if (count <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(count));
    return true;
}

// Sends the whole text or returns false. One send may take only part of it, so the view is
// shortened by what went out and the loop goes on with the rest.
bool SendAll(int fd, std::string_view data, const std::atomic<bool>& stopping) {
    while (!data.empty()) {
        if (!WaitReady(fd, POLLOUT, stopping)) return false;
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and end the test program.
        const ssize_t count = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Builds the head and the fixed part of the body; SendStreamed adds the rest. A body of 5 bytes
// with 1000 streamed ones announces 1005, unless the route sets its own length.
std::string ResponseText(const HttpRoute& route) {
    const std::string reason = route.reason.value_or(ReasonPhrase(route.status));
    std::string text = "HTTP/1.1 " + std::to_string(route.status) + " " + reason + "\r\n";
    for (const auto& [name, value] : route.headers) text += name + ": " + value + "\r\n";
    const std::size_t length = route.contentLength.value_or(route.body.size() + route.streamedBytes);
    if (route.announceLength) text += "Content-Length: " + std::to_string(length) + "\r\n";
    text += "Connection: close\r\n\r\n";
    return text + route.body;
}

// The made-up part of a body, a slice at a time; false when the client stopped taking it.
bool SendStreamed(int fd, std::size_t bytes, const std::atomic<bool>& stopping) {
    // One slice serves for the whole body: 150000 bytes go out as 65536, 65536 and 18928.
    const std::string slice(64 * 1024, 'x');
    while (bytes > 0) {
        const std::size_t now = std::min(bytes, slice.size());
        if (!SendAll(fd, std::string_view(slice).substr(0, now), stopping)) return false;
        bytes -= now;
    }
    return true;
}

// Request line and headers; 0 when well formed, otherwise the status to answer with.
int ParseHead(std::string_view head, HttpReceivedRequest& request) {
    const auto lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const auto methodEnd = requestLine.find(' ');
    const auto targetEnd = requestLine.rfind(' ');
    // Without a space, or with only one, there is no target between method and version. "GET
    // /a?b=c HTTP/1.1" has its outer spaces at 3 and 10, giving the target "/a?b=c", then the path
    // "/a" and the query "b=c".
    if (methodEnd == std::string_view::npos || targetEnd <= methodEnd) return 400;
    request.method = requestLine.substr(0, methodEnd);
    const std::string_view target = requestLine.substr(methodEnd + 1, targetEnd - methodEnd - 1);
    const auto queryStart = target.find('?');
    request.path = target.substr(0, queryStart);
    if (queryStart != std::string_view::npos) request.query = target.substr(queryStart + 1);

    // The caller cuts the head before its closing blank line, so the last header has no line end
    // of its own; the npos cases here and in the loop cover that.
    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + 2);
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return 400;
        request.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return 0;
}

// Body length from Content-Length; only fixed-length bodies are supported.
int BodyLength(const HttpReceivedRequest& request, std::size_t& length) {
    if (request.Header("Transfer-Encoding")) return 501;
    const auto header = request.Header("Content-Length");
    length = 0;
    if (!header) return 0;
    const auto isDigit = [](unsigned char c) { return std::isdigit(c) != 0; };
    // At most nine digits, so stoul cannot overflow even where unsigned long has 32 bits. Signs
    // and spaces inside the value are refused as well.
    if (header->empty() || header->size() > 9 || !std::all_of(header->begin(), header->end(), isDigit)) return 400;
    length = std::stoul(*header);
    return length > kMaxBodyBytes ? 413 : 0;
}

// Reads the rest of a Content-Length body; clients asking for it first ("Expect") are invited.
bool ReceiveBody(int fd, HttpReceivedRequest& request, std::size_t length, const std::atomic<bool>& stopping) {
    const auto expect = request.Header("Expect");
    // The invitation is skipped when the body already came along with the head, as nothing is left
    // to ask for.
    if (expect && EqualsIgnoreCase(*expect, "100-continue") && request.body.size() < length &&
        !SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n", stopping)) {
        return false;
    }
    while (request.body.size() < length) {
        if (!ReceiveMore(fd, request.body, stopping)) return false;
    }
    // Drops bytes that arrived beyond the announced length; one connection serves a single
    // request.
    request.body.resize(length);
    return true;
}

// Either a request, or the status to reject it with; neither when the client went away or the server stops.
struct ReadOutcome {
    std::optional<HttpReceivedRequest> request{};
    int rejectStatus = 0;
};

// Collects bytes until the blank line, parses the head, then completes the body. The search starts
// from the front after each read because the four end characters may be split between two chunks.
ReadOutcome ReadRequest(int fd, const std::atomic<bool>& stopping) {
    std::string buffer;
    std::size_t headEnd;
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (buffer.size() > kMaxHeaderBytes) return {.rejectStatus = 400};
        if (!ReceiveMore(fd, buffer, stopping)) return {};
    }
    HttpReceivedRequest request;
    if (const int status = ParseHead(std::string_view(buffer).substr(0, headEnd), request); status != 0) {
        return {.rejectStatus = status};
    }
    std::size_t length = 0;
    if (const int status = BodyLength(request, length); status != 0) return {.rejectStatus = status};
    // Whatever followed the blank line is already the start of the body; the 4 skips "\r\n\r\n".
    request.body = buffer.substr(headEnd + 4);
    if (!ReceiveBody(fd, request, length, stopping)) return {};
    return {.request = std::move(request)};
}

}  // namespace

std::optional<std::string> HttpReceivedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoreCase(key, name)) return value;
    }
    return std::nullopt;
}

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = BindLoopbackSocket();
    // A constructor that throws gets no destructor call, so the descriptor is closed by hand on
    // this path.
    if (::listen(listenFd_, 64) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("LoopbackHttpServer: listen failed");
    }
    port_ = BoundPort(listenFd_);
    // Started last, since the loop uses the listening socket at once.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

// The order matters: flag, accept thread, connection threads, then the socket the accept loop
// polls. The mutex is not held while joining, because a connection thread may still need it to
// finish.
LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    acceptThread_.join();
    // The accept thread is gone, so no connection thread can be added any more.
    for (auto& connection : connections_) connection.join();
    ::close(listenFd_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::SetRoute(const std::string& path, HttpRoute route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

std::vector<HttpReceivedRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

// Returns a copy, so the answer is sent without the lock and SetRoute may replace the route
// meanwhile.
HttpRoute LoopbackHttpServer::RouteFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = routes_.find(path);
    return found != routes_.end() ? found->second : HttpRoute{.status = 404, .body = "no route"};
}

bool LoopbackHttpServer::WaitUnlessStopping(int milliseconds) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < deadline) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kSliceMs, milliseconds)));
    }
    return !stopping_;
}

void LoopbackHttpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd entry{listenFd_, POLLIN, 0};
        // The short timeout brings the loop back to the stop flag when no client connects.
        if (::poll(&entry, 1, kSliceMs) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Finished threads stay in the list too, until the destructor joins them.
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] { Serve(fd); });
    }
}

// Takes over the descriptor; the Socket closes it on every return. Rejected and incomplete
// requests are answered or dropped without being recorded.
void LoopbackHttpServer::Serve(int fd) {
    const Socket socket(fd);
    ReadOutcome outcome = ReadRequest(fd, stopping_);
    if (outcome.rejectStatus != 0) {
        const HttpRoute rejection{.status = outcome.rejectStatus, .body = ReasonPhrase(outcome.rejectStatus)};
        SendAll(fd, ResponseText(rejection), stopping_);
        return;
    }
    if (!outcome.request) return;
    const HttpRoute route = RouteFor(outcome.request->path);
    {
        // Recorded before the delay, so a test can see the request while its answer is still
        // pending.
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(*outcome.request));
    }
    if (!WaitUnlessStopping(route.delayMs)) return;
    if (SendAll(fd, ResponseText(route), stopping_) && SendStreamed(fd, route.streamedBytes, stopping_)) {
        ::shutdown(fd, SHUT_WR);
    }
}

std::string Gzip(const std::string& text) {
    z_stream stream{};
    constexpr int kGzipWindowBits = 15 + 16;  // a gzip header and trailer around the deflate stream
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("cannot start a gzip stream");
    }
    // deflateBound gives the largest size the output can reach with these settings, so a single
    // deflate call with Z_FINISH is enough. The string is cut to the real size afterwards.
    std::string packed(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    // Released before the result is checked, so the throw below does not leak the stream's memory.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("cannot finish a gzip stream");
    return packed;
}

int UnusedLoopbackPort() {
    // Held bound, never listening, for the rest of the test program: a port closed again could be taken by
    // a server of a test running beside this one, which would then answer what must be refused.
    static std::mutex heldLock;
    // Pointers, because a Socket can be neither copied nor moved when the vector grows.
    static std::vector<std::unique_ptr<Socket>> held;
    auto socket = std::make_unique<Socket>(BindLoopbackSocket());
    const int port = BoundPort(socket->Fd());
    const std::scoped_lock lock(heldLock);
    held.push_back(std::move(socket));
    return port;
}

}  // namespace testsupport
