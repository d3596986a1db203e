#pragma once
// HTTP GET and POST requests, carried by libcurl's multi interface (the browser's fetch in the web
// build; see WebTransport.h). The client is polled once a frame from the main thread, so completions
// (and their callbacks) always arrive on the main thread; a command-line tool without a frame loop
// waits for its request instead.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/web/WebLimits.h"

namespace engine {

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

const char* WebResultName(WebResult result);  // "InProgress", "Success", "ConnectionError", ...

// Percent-encodes everything but letters, digits and "-._~" (a blank becomes %20, a plus %2B), for
// one component of an address or a form value.
std::string PercentEncode(const std::string& text);

// True for an https address, or a plain http one on 127.0.0.1 (where test services listen): where a
// request carrying credentials may go.
bool IsHttpsOrLoopback(const std::string& url);

// Whether `text` starts with `prefix`, ASCII letters of `text` compared in lower case (`prefix` is lower case).
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// "scheme://host:port" of an absolute http or https address, lower case, with the scheme's default port
// when it names none; nullopt for anything else.
std::optional<std::string> WebOrigin(std::string_view url);

// Extra request headers, name and value ("Authorization", "Bearer ...").
using WebHeaders = std::vector<std::pair<std::string, std::string>>;

class WebRequest {
public:
    const std::string& Url() const { return url_; }
    bool IsDone() const { return result_ != WebResult::InProgress; }
    WebResult Result() const { return result_; }
    long ResponseCode() const { return responseCode_; }
    // Empty on success; curl's message or "HTTP/1.1 404 Not Found" style text otherwise.
    const std::string& Error() const { return error_; }
    // The response body; kept for successes and HTTP error statuses.
    const std::string& Text() const { return text_; }
    // The most bytes of the answer the client held at once: never more than the client's answer limit.
    std::size_t HeldBytes() const { return heldBytes_; }

    // Called once on the main thread when the request ends (at once if it already has).
    // A callback that throws is logged and does not stop the others.
    void OnComplete(std::function<void(const WebRequest&)> callback);

private:
    friend class WebClient;
    std::string url_;
    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
    std::string text_;
    std::size_t heldBytes_ = 0;
    std::vector<std::function<void(const WebRequest&)>> callbacks_;
    void Finish(WebResult result, long code, std::string error, std::string text);
    // Ends it as cancelled without running its callbacks.
    void Drop();
};

struct OutgoingRequest;  // what a request sends, besides its address
class WebTransport;     // what carries the requests

class WebClient {
public:
    WebClient();
    // Carried by that transport instead of the build's own.
    explicit WebClient(std::unique_ptr<WebTransport> transport);
    // Pending transfers are cancelled (see Cancel); nothing waits for them, not even a name look-up.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Starts a GET over http or https; timeoutSeconds <= 0 means the default time-out of the limits. An
    // answer larger than the limits allow ends the request with a DataProcessingError that says so.
    // Certificates are verified.
    std::shared_ptr<WebRequest> Get(const std::string& url, int timeoutSeconds, const WebHeaders& headers = {});
    // Starts a POST of the body with that content type, otherwise as Get.
    std::shared_ptr<WebRequest> Post(const std::string& url, std::string body, const std::string& contentType,
                                     int timeoutSeconds, const WebHeaders& headers = {});
    // Advances transfers and completes the finished ones without waiting; call once a frame on the main thread.
    void Poll();
    // Stops a request still in flight: its callbacks never run, and it ends as a connection error
    // "cancelled". Nothing for a request that has ended.
    void Cancel(WebRequest& request);
    // Polls, sleeping while nothing arrives, until the request has ended or the limit has passed (false
    // then, the request still running). Never on the game's main thread: the frames would stop.
    bool Wait(const WebRequest& request, std::chrono::milliseconds limit);
    // With the network off, new requests end on the next Poll with a connection error (a phone in flight mode).
    void SetNetworkEnabled(bool enabled) { networkEnabled_ = enabled; }
    bool NetworkEnabled() const { return networkEnabled_; }
    std::size_t PendingCount() const;
    // For the requests started from here on: redirects are followed only within the request's origin
    // (scheme, host and port); one to another origin ends the request as a ProtocolError "redirected to
    // another origin: ADDRESS; not followed", so credentials it carries never meet a server they were
    // not meant for.
    void SetRedirectsWithinOrigin(bool within) { redirectsWithinOrigin_ = within; }
    // For the requests started from here on.
    void SetLimits(const WebLimits& limits) { limits_ = limits; }
    const WebLimits& Limits() const { return limits_; }

private:
    struct Impl;
    std::shared_ptr<WebRequest> Send(const std::string& url, OutgoingRequest outgoing);
    std::unique_ptr<Impl> impl_;
    WebLimits limits_;
    bool networkEnabled_ = true;
    bool redirectsWithinOrigin_ = false;
};

// A request held by its owner: when the holder goes, or takes another request, the one it held is
// cancelled if still in flight, so no transfer runs on for an owner that has gone. The client must
// outlive the holder (the engine's client outlives the scene and the services).
class ScopedWebRequest {
public:
    ScopedWebRequest() = default;
    ScopedWebRequest(WebClient& client, std::shared_ptr<WebRequest> request)
        : client_(&client), request_(std::move(request)) {}
    ~ScopedWebRequest() { Cancel(); }
    ScopedWebRequest(ScopedWebRequest&& other) noexcept
        : client_(std::exchange(other.client_, nullptr)), request_(std::move(other.request_)) {}
    ScopedWebRequest& operator=(ScopedWebRequest&& other) noexcept;
    ScopedWebRequest(const ScopedWebRequest&) = delete;
    ScopedWebRequest& operator=(const ScopedWebRequest&) = delete;

    const WebRequest* operator->() const { return request_.get(); }
    const WebRequest& operator*() const { return *request_; }
    explicit operator bool() const { return request_ != nullptr; }
    // Cancels the request if it is still in flight and lets go of it.
    void Cancel();

private:
    WebClient* client_ = nullptr;
    std::shared_ptr<WebRequest> request_;
};

}  // namespace engine
