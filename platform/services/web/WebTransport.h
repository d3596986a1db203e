#pragma once
// What carries a WebClient's requests: libcurl in a native build, the browser's fetch in the web build.
// The client's shared part (network switch, completions on the main thread, callbacks) sits above it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/web/WebLimits.h"
#include "platform/services/web/WebRequest.h"

namespace engine {

// A GET, or a POST of a body; the headers besides the transport's own.
struct OutgoingRequest {
    int timeoutSeconds = 0;  // above 0 once sent: the client puts in its default for a request that asks for none
    std::size_t maxAnswerBytes = WebLimits::kDefaultMaxAnswerBytes;
    bool redirectsWithinOrigin = false;  // a redirect to another origin ends the request (see WebClient)
    std::optional<std::string> body;  // a POST when set
    std::string contentType;
    WebHeaders headers;
};

struct WebCompletion {
    std::shared_ptr<WebRequest> request;
    WebResult result;
    long code;
    std::string error;
    std::string text;
    std::size_t held = 0;  // the most bytes of the answer held at once
};

class WebTransport {
public:
    virtual ~WebTransport() = default;
    // Empty when the transfer started, otherwise why it could not.
    virtual std::string Start(const std::shared_ptr<WebRequest>& request, OutgoingRequest outgoing) = 0;
    // The transfers that ended since the last call; never waits.
    virtual std::vector<WebCompletion> TakeFinished() = 0;
    // Sleeps until a transfer makes progress or the time is up; false where the thread cannot sleep
    // (a browser's only thread), having not waited.
    virtual bool WaitForProgress(int milliseconds) = 0;
    virtual std::size_t Running() const = 0;
    // Stops every transfer without completing it and hands back their requests.
    virtual std::vector<std::shared_ptr<WebRequest>> Abandon() = 0;
    // Stops that request's transfer without completing it; nothing when it is not running here.
    virtual void Cancel(const WebRequest& request) = 0;
};

// The build's transport.
std::unique_ptr<WebTransport> MakeWebTransport();

}  // namespace engine
