// The native transport: libcurl's multi interface, advanced without waiting from Poll. libcurl is loaded
// on a worker thread once a request needs it (see WebTransportDeferred.h), so no frame waits for it.
#include "platform/services/web/WebTransportCurl.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/services/web/CurlLibrary.h"
#include "platform/services/web/WebTransportDeferred.h"

#ifndef PENSTROKE_CURL_LIBRARY
#error "PENSTROKE_CURL_LIBRARY names the libcurl file to load (the build sets it)"
#endif

namespace engine {
namespace {

constexpr long kMaxRedirects = 5;
constexpr const char* kUserAgent = "Penstroke";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// "HTTP/1.1 404 Not Found" when the server gave a reason phrase, "HTTP 404" otherwise (HTTP/2 has none).
std::string ProtocolErrorText(std::string_view statusLine, long code) {
    const std::string codeText = std::to_string(code);
    const auto codeStart = statusLine.find(' ');
    if (statusLine.starts_with("HTTP/") && codeStart != std::string_view::npos) {
        const std::string_view rest = statusLine.substr(codeStart + 1);
        const bool sameCode = rest.starts_with(codeText) && rest.substr(codeText.size()).starts_with(' ');
        if (sameCode && !Trim(rest.substr(codeText.size())).empty()) return std::string(statusLine);
    }
    return "HTTP " + codeText;
}

// Failures after the response started arriving are about its content, the rest about reaching the server.
WebResult ResultForTransferFailure(CURLcode code) {
    switch (code) {
        case CURLE_WRITE_ERROR:
        case CURLE_BAD_CONTENT_ENCODING: return WebResult::DataProcessingError;
        default: return WebResult::ConnectionError;
    }
}

struct Transfer {
    Transfer(const CurlLibrary& library, std::shared_ptr<WebRequest> req, CURL* handle, OutgoingRequest out)
        : curl(library), request(std::move(req)), easy(handle), outgoing(std::move(out)), body(outgoing.maxAnswerBytes) {}
    ~Transfer() {
        curl.easy_cleanup(easy);
        curl.slist_free_all(headerList);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    const CurlLibrary& curl;
    std::shared_ptr<WebRequest> request;
    CURL* easy;
    OutgoingRequest outgoing;  // curl reads the body and the header lines from here while it sends
    curl_slist* headerList = nullptr;
    AnswerBuffer body;
    std::string statusLine;  // of the last response, so redirects leave the final one
    std::string refusedRedirect;  // where a redirect to another origin pointed; the transfer ended there
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// curl callbacks must not throw; returning a short count makes curl end the transfer with a write error
// at once, so an answer past the limit is never held.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    try {
        return static_cast<Transfer*>(user)->body.Append({data, size * count}) ? size * count : 0;
    } catch (...) {
        return 0;
    }
}

// Whether a Location header of a redirect points to another origin than the address asked for (a
// relative one stays within it).
bool LeavesOrigin(const Transfer& transfer, std::string_view target) {
    const bool sameScheme = target.starts_with("//");
    if (!sameScheme && target.find("://") == std::string_view::npos) return false;
    char* effective = nullptr;
    transfer.curl.easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &effective);
    const std::string current = effective ? effective : transfer.request->Url();
    const std::string absolute = sameScheme ? current.substr(0, current.find(':') + 1) + std::string(target) : std::string(target);
    const auto from = WebOrigin(current);
    const auto to = WebOrigin(absolute);
    return !from || !to || *from != *to;
}

bool IsRedirect(std::string_view statusLine) {
    const auto space = statusLine.find(' ');
    return space != std::string_view::npos && statusLine.substr(space + 1).starts_with('3');
}

// Ending the transfer here (a short count) keeps curl from following a redirect to another origin.
std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* user) {
    try {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) transfer.statusLine = Trim(line);
        constexpr std::string_view kLocation = "location:";
        if (transfer.outgoing.redirectsWithinOrigin && IsRedirect(transfer.statusLine) && line.size() > kLocation.size() &&
            StartsWithNoCase(line, kLocation)) {
            const std::string_view target = Trim(line.substr(kLocation.size()));
            if (LeavesOrigin(transfer, target)) {
                transfer.refusedRedirect = target;
                return 0;
            }
        }
        return size * count;
    } catch (...) {
        return 0;
    }
}

WebCompletion AnswerOf(Transfer& transfer, CURLcode code) {
    long status = 0;
    transfer.curl.easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    if (!transfer.refusedRedirect.empty()) {
        return {transfer.request, WebResult::ProtocolError, status,
                "redirected to another origin: " + transfer.refusedRedirect + "; not followed", {}};
    }
    if (transfer.body.Overflowed() || code == CURLE_FILESIZE_EXCEEDED) {
        return {transfer.request, WebResult::DataProcessingError, status,
                WebLimits::AnswerTooLargeError(transfer.outgoing.maxAnswerBytes), {}};
    }
    if (code != CURLE_OK) {
        std::string error(Trim(transfer.errorBuffer));
        if (error.empty()) error = transfer.curl.easy_strerror(code);
        return {transfer.request, ResultForTransferFailure(code), status, std::move(error), {}};
    }
    if (status >= 400) {
        return {transfer.request, WebResult::ProtocolError, status, ProtocolErrorText(transfer.statusLine, status),
                transfer.body.Take()};
    }
    return {transfer.request, WebResult::Success, status, {}, transfer.body.Take()};
}

WebCompletion CompletionOf(Transfer& transfer, CURLcode code) {
    WebCompletion completion = AnswerOf(transfer, code);
    completion.held = transfer.body.Held();
    return completion;
}

// The header lines of the request; false when one cannot be added.
bool BuildHeaderList(Transfer& transfer) {
    const OutgoingRequest& out = transfer.outgoing;
    std::vector<std::string> lines;
    if (out.body) {
        lines.push_back("Content-Type: " + out.contentType);
        lines.emplace_back("Expect:");  // the body goes at once, without waiting for a "100 Continue"
    }
    for (const auto& [name, value] : out.headers) lines.push_back(name + ": " + value);
    for (const std::string& line : lines) {
        curl_slist* extended = transfer.curl.slist_append(transfer.headerList, line.c_str());
        if (!extended) return false;
        transfer.headerList = extended;
    }
    return true;
}

// Returns the first option that could not be set, so no request runs with a missing safety option.
CURLcode Configure(Transfer& transfer, const std::string& url) {
    CURL* easy = transfer.easy;
    const OutgoingRequest& out = transfer.outgoing;
    CURLcode code = BuildHeaderList(transfer) ? CURLE_OK : CURLE_OUT_OF_MEMORY;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = transfer.curl.easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, url.c_str());
    if (out.body) {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(out.body->size()));
        set(CURLOPT_POSTFIELDS, out.body->c_str());
    } else {
        set(CURLOPT_HTTPGET, 1L);
    }
    if (transfer.headerList) set(CURLOPT_HTTPHEADER, transfer.headerList);
#if LIBCURL_VERSION_NUM >= 0x075500
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    set(CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    set(CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_USERAGENT, kUserAgent);
    set(CURLOPT_ACCEPT_ENCODING, "");  // every decoding curl supports
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);  // time-outs must not use signals in a threaded program
    set(CURLOPT_TIMEOUT, static_cast<long>(out.timeoutSeconds));
    set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(out.timeoutSeconds));
    // An announced length past the limit ends the request before its body comes; the write callback
    // catches the answers that announce none.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(out.maxAnswerBytes));
    set(CURLOPT_ERRORBUFFER, transfer.errorBuffer);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A transfer stopped during its name look-up leaves the look-up's thread to finish alone, rather than
    // waiting for it: a resolver that does not answer would hold the frame, or the exit, for seconds.
    set(CURLOPT_QUICK_EXIT, 1L);
#endif
    set(CURLOPT_WRITEFUNCTION, &WriteBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    set(CURLOPT_HEADERFUNCTION, &ReadHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
    return code;
}

// Driven by curl's socket and timer callbacks through an epoll set, so a frame with transfers in flight
// costs one system call whatever their number, and curl only runs when a socket is ready or its timer
// is due.
class CurlTransport final : public WebTransport {
public:
    explicit CurlTransport(std::shared_ptr<const CurlLibrary> library)
        : library_(std::move(library)), curl_(*library_), multi_(curl_.multi_init()), epoll_(epoll_create1(EPOLL_CLOEXEC)) {
        if (epoll_ < 0) {
            Log::Error("WebClient: cannot watch sockets: {0}", std::strerror(errno));
            if (multi_) curl_.multi_cleanup(multi_);
            multi_ = nullptr;
        }
        if (!multi_) return;
        curl_.multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlTransport::OnSocket);
        curl_.multi_setopt(multi_, CURLMOPT_SOCKETDATA, static_cast<void*>(this));
        curl_.multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlTransport::OnTimer);
        curl_.multi_setopt(multi_, CURLMOPT_TIMERDATA, static_cast<void*>(this));
    }

    ~CurlTransport() override {
        Abandon();
        if (multi_) curl_.multi_cleanup(multi_);
        if (epoll_ >= 0) close(epoll_);
    }

    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    std::string Start(const std::shared_ptr<WebRequest>& request, OutgoingRequest outgoing) override {
        if (!multi_) return "could not create the transfer set";
        CURL* easy = curl_.easy_init();
        if (!easy) return "could not create a transfer";
        auto transfer = std::make_unique<Transfer>(curl_, request, easy, std::move(outgoing));
        if (const CURLcode code = Configure(*transfer, request->Url()); code != CURLE_OK) {
            return std::string("could not set up the request: ") + curl_.easy_strerror(code);
        }
        if (const CURLMcode code = curl_.multi_add_handle(multi_, easy); code != CURLM_OK) {
            return std::string("could not start the request: ") + curl_.multi_strerror(code);
        }
        transfers_.emplace(easy, std::move(transfer));
        return {};
    }

    std::vector<WebCompletion> TakeFinished() override {
        if (!multi_ || transfers_.empty()) return {};
        ActOnReadySockets(0);
        if (timerDue_ && Clock::now() >= *timerDue_) Act(CURL_SOCKET_TIMEOUT, 0);
        return CollectFinished();
    }

    bool WaitForProgress(int milliseconds) override {
        if (!multi_ || transfers_.empty()) return true;
        int wait = milliseconds;
        if (timerDue_) {
            const auto untilTimer = std::chrono::ceil<std::chrono::milliseconds>(*timerDue_ - Clock::now()).count();
            wait = static_cast<int>(std::clamp<long long>(untilTimer, 0, milliseconds));
        }
        ActOnReadySockets(wait);
        return true;
    }

    std::size_t Running() const override { return transfers_.size(); }

    std::vector<std::shared_ptr<WebRequest>> Abandon() override {
        std::vector<std::shared_ptr<WebRequest>> requests;
        for (auto& [easy, transfer] : transfers_) {
            if (multi_) curl_.multi_remove_handle(multi_, easy);
            requests.push_back(transfer->request);
        }
        transfers_.clear();
        return requests;
    }

    void Cancel(const WebRequest& request) override {
        const auto found = std::ranges::find_if(
            transfers_, [&request](const auto& entry) { return entry.second->request.get() == &request; });
        if (found == transfers_.end()) return;
        if (multi_) curl_.multi_remove_handle(multi_, found->first);
        transfers_.erase(found);
    }

private:
    using Clock = std::chrono::steady_clock;

    static int OnSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
        static_cast<CurlTransport*>(self)->Watch(socket, what);
        return 0;
    }

    void Watch(curl_socket_t socket, int what) {
        if (what == CURL_POLL_REMOVE) {
            if (watched_.erase(socket) > 0) epoll_ctl(epoll_, EPOLL_CTL_DEL, socket, nullptr);
            return;
        }
        epoll_event event{};
        event.events = ((what & CURL_POLL_IN) ? EPOLLIN : 0u) | ((what & CURL_POLL_OUT) ? EPOLLOUT : 0u);
        event.data.fd = socket;
        const bool known = !watched_.insert(socket).second;
        if (epoll_ctl(epoll_, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, socket, &event) != 0) {
            Log::Warning("WebClient: cannot watch a socket: {0}", std::strerror(errno));
        }
    }

    static int OnTimer(CURLM*, long milliseconds, void* self) {
        auto& due = static_cast<CurlTransport*>(self)->timerDue_;
        if (milliseconds < 0) {
            due.reset();
        } else {
            due = Clock::now() + std::chrono::milliseconds(milliseconds);
        }
        return 0;
    }

    void Act(curl_socket_t socket, int events) {
        int running = 0;
        if (const CURLMcode code = curl_.multi_socket_action(multi_, socket, events, &running); code != CURLM_OK) {
            Log::Warning("WebClient: transfer step failed: {0}", curl_.multi_strerror(code));
        }
    }

    // Waits up to the given time for a socket curl watches, then lets curl handle the ready ones
    // (sockets still ready beyond the batch stay ready for the next call).
    void ActOnReadySockets(int milliseconds) {
        constexpr int kBatch = 16;
        std::array<epoll_event, kBatch> ready{};
        const int count = epoll_wait(epoll_, ready.data(), kBatch, milliseconds);
        for (int i = 0; i < count; ++i) {
            const std::uint32_t got = ready[static_cast<std::size_t>(i)].events;
            const int events = ((got & EPOLLIN) ? CURL_CSELECT_IN : 0) | ((got & EPOLLOUT) ? CURL_CSELECT_OUT : 0) |
                               ((got & (EPOLLERR | EPOLLHUP)) ? CURL_CSELECT_ERR : 0);
            Act(ready[static_cast<std::size_t>(i)].data.fd, events);
        }
    }

    std::vector<WebCompletion> CollectFinished() {
        std::vector<WebCompletion> finished;
        int queued = 0;
        while (CURLMsg* message = curl_.multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto found = transfers_.find(message->easy_handle);
            if (found == transfers_.end()) continue;
            finished.push_back(CompletionOf(*found->second, message->data.result));
            curl_.multi_remove_handle(multi_, found->first);
            transfers_.erase(found);
        }
        return finished;
    }

    std::shared_ptr<const CurlLibrary> library_;
    const CurlLibrary& curl_;
    CURLM* multi_;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;
    int epoll_;                                   // the sockets curl waits on, with what it waits for
    std::unordered_set<curl_socket_t> watched_;  // the sockets in the epoll set
    std::optional<Clock::time_point> timerDue_;  // when curl next wants to run without a socket event
};

}  // namespace

// The last holder of an asynchronous result waits for its thread, so the process never exits mid-load.
std::shared_future<TransportLoad> LoadCurlTransport(std::string file) {
    return std::async(std::launch::async, [file = std::move(file)]() -> TransportLoad {
               std::string error;
               std::shared_ptr<const CurlLibrary> curl = LoadCurlLibrary(file, error);
               if (!curl) return {{}, "cannot load libcurl: " + error};
               return {[curl]() -> std::unique_ptr<WebTransport> { return std::make_unique<CurlTransport>(curl); }, {}};
           })
        .share();
}

const std::shared_future<TransportLoad>& CurlTransportLoad() {
    static const std::shared_future<TransportLoad> load = LoadCurlTransport(PENSTROKE_CURL_LIBRARY);
    return load;
}

std::unique_ptr<WebTransport> MakeWebTransport() {
    return std::make_unique<DeferredTransport>(&CurlTransportLoad, /*waitWhenGone=*/true);
}

}  // namespace engine
