/*
 * Turns calls for a GET or POST into request objects that end later, during a Poll. Send stamps
 * the client's current limits on the outgoing data and hands it to the transport; a request that
 * cannot start goes to a list of early ends instead. Poll gathers the early ends and the
 * transport's completions, then finishes each request, which stores its answer and runs its
 * callbacks. Cancelling, or destroying the client, ends a request without running them.
 */
#include "platform/services/web/WebRequest.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/services/web/WebTransport.h"

namespace engine {
namespace {

constexpr const char* kNetworkOffError = "network is unreachable";
constexpr const char* kCancelledError = "cancelled";

// Catches everything, so one failing callback neither stops the loop in Finish nor throws out of
// Poll or OnComplete.
void InvokeGuarded(const std::function<void(const WebRequest&)>& callback, const WebRequest& request) {
    try {
        callback(request);
    } catch (const std::exception& e) {
        Log::Error("WebRequest: completion callback for {0} failed: {1}", request.Url(), e.what());
    } catch (...) {
        Log::Error("WebRequest: completion callback for {0} failed: unknown exception", request.Url());
    }
}

}  // namespace

const char* WebResultName(WebResult result) {
    switch (result) {
        case WebResult::InProgress: return "InProgress";
        case WebResult::Success: return "Success";
        case WebResult::ConnectionError: return "ConnectionError";
        case WebResult::ProtocolError: return "ProtocolError";
        case WebResult::DataProcessingError: return "DataProcessingError";
    }
    // Reached only by a value that is none of the enumerators.
    return "InProgress";
}

// On a request that has ended, the callback runs inside this call, before it returns; otherwise
// callbacks run in the order they were added.
void WebRequest::OnComplete(std::function<void(const WebRequest&)> callback) {
    if (!callback) return;
    if (IsDone()) {
        InvokeGuarded(callback, *this);
    } else {
        callbacks_.push_back(std::move(callback));
    }
}

void WebRequest::Finish(WebResult result, long code, std::string error, std::string text) {
    // The outcome is stored before any callback runs, so callbacks see a finished request, and one
    // added from inside a callback runs at once.
    result_ = result;
    responseCode_ = code;
    error_ = std::move(error);
    text_ = std::move(text);
    // Taken out first: callbacks run once, and whatever they captured is released afterwards.
    const auto callbacks = std::exchange(callbacks_, {});
    for (const auto& callback : callbacks) InvokeGuarded(callback, *this);
}

void WebRequest::Drop() {
    // Emptied first, because Finish would otherwise run them.
    callbacks_.clear();
    Finish(WebResult::ConnectionError, 0, kCancelledError, {});
}

struct WebClient::Impl {
    // A request that ends without a transfer (network off, set-up failure); finished on the next Poll.
    struct EarlyEnd {
        std::shared_ptr<WebRequest> request;
        std::string error;
    };

    explicit Impl(std::unique_ptr<WebTransport> carrier) : transport(std::move(carrier)) {}

    std::unique_ptr<WebTransport> transport;
    std::vector<EarlyEnd> earlyEnds;

    // Callers may still hold these requests; without the Drop they would stay InProgress for good,
    // as no Poll will come.
    ~Impl() {
        for (auto& request : transport->Abandon()) request->Drop();
        for (auto& early : earlyEnds) early.request->Drop();
    }

    std::vector<WebCompletion> TakeFinished() {
        std::vector<WebCompletion> finished;
        // The list is swapped for an empty one before its entries are moved out, so each early end
        // is reported once.
        for (auto& early : std::exchange(earlyEnds, {})) {
            finished.push_back({std::move(early.request), WebResult::ConnectionError, 0, std::move(early.error), {}});
        }
        for (auto& done : transport->TakeFinished()) finished.push_back(std::move(done));
        return finished;
    }
};

WebClient::WebClient() : WebClient(MakeWebTransport()) {}

WebClient::WebClient(std::unique_ptr<WebTransport> transport) : impl_(std::make_unique<Impl>(std::move(transport))) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs to delete it.
WebClient::~WebClient() = default;

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url, int timeoutSeconds, const WebHeaders& headers) {
    return Send(url, {.timeoutSeconds = timeoutSeconds, .body = std::nullopt, .contentType = {}, .headers = headers});
}

std::shared_ptr<WebRequest> WebClient::Post(const std::string& url, std::string body, const std::string& contentType,
                                            int timeoutSeconds, const WebHeaders& headers) {
    return Send(url, {.timeoutSeconds = timeoutSeconds, .body = std::move(body), .contentType = contentType,
                      .headers = headers});
}

std::shared_ptr<WebRequest> WebClient::Send(const std::string& url, OutgoingRequest outgoing) {
    auto request = std::make_shared<WebRequest>();
    request->url_ = url;
    // The limits are copied into the request now, so a later SetLimits does not change a transfer
    // already under way.
    outgoing.timeoutSeconds = limits_.TimeoutFor(outgoing.timeoutSeconds);
    outgoing.maxAnswerBytes = limits_.maxAnswerBytes;
    outgoing.redirectsWithinOrigin = redirectsWithinOrigin_;
    std::string error = networkEnabled_ ? impl_->transport->Start(request, std::move(outgoing)) : kNetworkOffError;
    // A failed start still returns a request in progress, never null, which leaves the caller time
    // to add callbacks before the next Poll reports the error.
    if (!error.empty()) impl_->earlyEnds.push_back({request, std::move(error)});
    return request;
}

void WebClient::Poll() {
    // Completions are collected before any callback runs, so a callback may start or poll requests.
    for (auto& done : impl_->TakeFinished()) {
        // Set before Finish, so that callbacks can already read it.
        done.request->heldBytes_ = done.held;
        done.request->Finish(done.result, done.code, std::move(done.error), std::move(done.text));
    }
}

// The caller must hold its own pointer to the request: the list and the transport may let go of
// theirs before Drop uses it.
void WebClient::Cancel(WebRequest& request) {
    if (request.IsDone()) return;
    std::erase_if(impl_->earlyEnds, [&request](const Impl::EarlyEnd& early) { return early.request.get() == &request; });
    impl_->transport->Cancel(request);
    request.Drop();
}

bool WebClient::Wait(const WebRequest& request, std::chrono::milliseconds limit) {
    constexpr int kLongestSleepMs = 100;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        // Polled before the time is checked, so even a limit of 0 gives the request one chance to
        // end.
        Poll();
        if (request.IsDone()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Sleeps at most 100 ms between polls: with 250 ms left and nothing arriving, the sleeps
        // are about 100, 100 and 50 ms.
        const int sleepMs = static_cast<int>(std::min<long long>(left.count(), kLongestSleepMs));
        if (!impl_->transport->WaitForProgress(sleepMs)) {
            Log::Warning("WebClient: cannot wait for {0} here; it completes in a later frame", request.Url());
            return false;
        }
    }
}

ScopedWebRequest& ScopedWebRequest::operator=(ScopedWebRequest&& other) noexcept {
    if (this != &other) {
        // Must come before the members are replaced, as it needs the old client and request. The
        // self-check above keeps an assignment to itself from cancelling its own request.
        Cancel();
        client_ = std::exchange(other.client_, nullptr);
        request_ = std::move(other.request_);
    }
    return *this;
}

void ScopedWebRequest::Cancel() {
    // A request that has ended keeps its result, since the client ignores it; the holder just lets
    // go.
    if (client_ && request_) client_->Cancel(*request_);
    request_.reset();
}

// Early ends count as pending until a Poll collects them.
std::size_t WebClient::PendingCount() const { return impl_->transport->Running() + impl_->earlyEnds.size(); }

}  // namespace engine
