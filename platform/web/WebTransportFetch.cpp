// The web build's transport: the browser's fetch. Its completions arrive from the browser's event loop
// between frames and are handed out by the next Poll, like curl's.
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/services/web/WebTransport.h"

namespace engine {
namespace {

constexpr int kHttpErrorFrom = 400;

class FetchTransport;

struct Transfer {
    FetchTransport* owner;
    std::shared_ptr<WebRequest> request;
    OutgoingRequest outgoing;             // the browser reads the body from here while it sends
    std::vector<std::string> headerText;  // name, value, name, value...
    std::vector<const char*> headers;     // pointers into headerText, then a null
};

// Every fetch's transfer, across transports, until the fetch ends: only then may a fetch be closed, as
// this version of the browser glue cannot abort one in flight (the page keeps writing into it). A
// transfer whose transport has gone, or whose request has already been answered, has neither owner nor
// request left.
std::unordered_map<const Transfer*, std::unique_ptr<Transfer>>& InFlight() {
    static std::unordered_map<const Transfer*, std::unique_ptr<Transfer>> transfers;
    return transfers;
}

std::unique_ptr<Transfer> TakeOut(const void* transfer) {
    const auto found = InFlight().find(static_cast<const Transfer*>(transfer));
    if (found == InFlight().end()) return nullptr;
    std::unique_ptr<Transfer> taken = std::move(found->second);
    InFlight().erase(found);
    return taken;
}

std::string StatusLine(const emscripten_fetch_t& fetch) {
    const std::string_view reason(fetch.statusText, strnlen(fetch.statusText, sizeof fetch.statusText));
    std::string line = "HTTP " + std::to_string(fetch.status);
    if (!reason.empty()) line += " " + std::string(reason);
    return line;
}

class FetchTransport final : public WebTransport {
public:
    ~FetchTransport() override { Abandon(); }

    std::string Start(const std::shared_ptr<WebRequest>& request, OutgoingRequest outgoing) override {
        auto transfer = std::make_unique<Transfer>(Transfer{this, request, std::move(outgoing), {}, {}});
        const OutgoingRequest& out = transfer->outgoing;
        if (out.body) transfer->headerText.insert(transfer->headerText.end(), {"Content-Type", out.contentType});
        for (const auto& [name, value] : out.headers) transfer->headerText.insert(transfer->headerText.end(), {name, value});
        for (const std::string& text : transfer->headerText) transfer->headers.push_back(text.c_str());
        transfer->headers.push_back(nullptr);

        emscripten_fetch_attr_t attributes;
        emscripten_fetch_attr_init(&attributes);
        std::strcpy(attributes.requestMethod, out.body ? "POST" : "GET");
        attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attributes.onsuccess = &Ended;
        attributes.onerror = &Ended;
        attributes.onprogress = &Arriving;
        attributes.requestHeaders = transfer->headers.data();
        if (out.body) {
            attributes.requestData = out.body->data();
            attributes.requestDataSize = out.body->size();
        }
        attributes.timeoutMSecs = static_cast<unsigned long>(out.timeoutSeconds) * 1000UL;
        Transfer* started = transfer.get();
        attributes.userData = started;
        InFlight().emplace(started, std::move(transfer));
        running_.push_back(started);
        emscripten_fetch(&attributes, request->Url().c_str());  // may end inside the call
        return {};
    }

    std::vector<WebCompletion> TakeFinished() override { return std::exchange(finished_, {}); }

    bool WaitForProgress(int) override { return false; }

    std::size_t Running() const override { return running_.size(); }

    std::vector<std::shared_ptr<WebRequest>> Abandon() override {
        std::vector<std::shared_ptr<WebRequest>> requests;
        for (const Transfer* running : std::exchange(running_, {})) {
            const auto found = InFlight().find(running);
            if (found == InFlight().end()) continue;
            found->second->owner = nullptr;
            requests.push_back(std::move(found->second->request));
        }
        for (auto& done : std::exchange(finished_, {})) requests.push_back(std::move(done.request));
        return requests;
    }

    // The fetch runs on to its end (it cannot be aborted here), but its answer goes nowhere.
    void Cancel(const WebRequest& request) override {
        for (const Transfer* running : running_) {
            const auto found = InFlight().find(running);
            if (found == InFlight().end() || found->second->request.get() != &request) continue;
            found->second->owner = nullptr;
            found->second->request.reset();
            std::erase(running_, running);
            break;
        }
        std::erase_if(finished_, [&request](const WebCompletion& done) { return done.request.get() == &request; });
    }

private:
    // An answer that announces or reaches more than the limit ends its request while it arrives; the
    // rest of it never reaches the game's memory.
    static void Arriving(emscripten_fetch_t* fetch) {
        const auto found = InFlight().find(static_cast<const Transfer*>(fetch->userData));
        if (found == InFlight().end() || !found->second->owner || !found->second->request) return;
        Transfer& transfer = *found->second;
        const std::size_t limit = transfer.outgoing.maxAnswerBytes;
        if (fetch->totalBytes <= limit && fetch->dataOffset + fetch->numBytes <= limit) return;
        transfer.owner->Finish(&transfer, {std::move(transfer.request), WebResult::DataProcessingError,
                                           static_cast<long>(fetch->status), WebLimits::AnswerTooLargeError(limit), {}});
    }

    // The browser gives a status of 0 for a request that never got an answer: no connection, a
    // refused cross-origin request, a time-out.
    static void Ended(emscripten_fetch_t* fetch) {
        std::unique_ptr<Transfer> transfer = TakeOut(fetch->userData);
        if (transfer && transfer->owner && transfer->request) {
            transfer->owner->Finish(transfer.get(), CompletionOf(*fetch, std::move(transfer->request),
                                                                 transfer->outgoing.maxAnswerBytes));
        }
        emscripten_fetch_close(fetch);
    }

    static WebCompletion CompletionOf(const emscripten_fetch_t& fetch, std::shared_ptr<WebRequest> request,
                                      std::size_t limit) {
        const long status = fetch.status;
        if (fetch.numBytes > limit) {
            return {std::move(request), WebResult::DataProcessingError, status, WebLimits::AnswerTooLargeError(limit), {}};
        }
        if (status == 0) {
            return {std::move(request), WebResult::ConnectionError, 0,
                    "no answer (offline, refused by the browser or timed out)", {}};
        }
        std::string body = fetch.data ? std::string(fetch.data, static_cast<std::size_t>(fetch.numBytes)) : std::string();
        const std::size_t held = body.size();
        if (status >= kHttpErrorFrom) {
            return {std::move(request), WebResult::ProtocolError, status, StatusLine(fetch), std::move(body), held};
        }
        return {std::move(request), WebResult::Success, status, {}, std::move(body), held};
    }

    void Finish(const Transfer* transfer, WebCompletion completion) {
        std::erase(running_, transfer);
        finished_.push_back(std::move(completion));
    }

    std::vector<const Transfer*> running_;
    std::vector<WebCompletion> finished_;
};

}  // namespace

std::unique_ptr<WebTransport> MakeWebTransport() { return std::make_unique<FetchTransport>(); }

}  // namespace engine
