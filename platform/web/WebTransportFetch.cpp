// The web build's transport: the browser's fetch. Its completions arrive from the browser's event loop
// between frames and are handed out by the next Poll, like curl's.
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/services/WebTransport.h"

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

// Fetches in flight by id, across transports: a completion whose transport has gone finds nothing.
std::unordered_map<unsigned int, std::unique_ptr<Transfer>>& InFlight() {
    static std::unordered_map<unsigned int, std::unique_ptr<Transfer>> transfers;
    return transfers;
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
        attributes.requestHeaders = transfer->headers.data();
        if (out.body) {
            attributes.requestData = out.body->data();
            attributes.requestDataSize = out.body->size();
        }
        if (out.timeoutSeconds > 0) attributes.timeoutMSecs = static_cast<unsigned long>(out.timeoutSeconds) * 1000UL;
        emscripten_fetch_t* fetch = emscripten_fetch(&attributes, request->Url().c_str());
        if (!fetch) return "could not start the request";
        ids_.push_back(fetch->id);
        InFlight().emplace(fetch->id, std::move(transfer));
        return {};
    }

    std::vector<WebCompletion> TakeFinished() override { return std::exchange(finished_, {}); }

    bool WaitForProgress(int) override { return false; }

    std::size_t Running() const override { return ids_.size(); }

    std::vector<std::shared_ptr<WebRequest>> Abandon() override {
        std::vector<std::shared_ptr<WebRequest>> requests;
        for (unsigned int id : std::exchange(ids_, {})) {
            const auto found = InFlight().find(id);
            if (found == InFlight().end()) continue;
            requests.push_back(found->second->request);
            InFlight().erase(found);
        }
        for (auto& done : std::exchange(finished_, {})) requests.push_back(std::move(done.request));
        return requests;
    }

private:
    // The browser gives a status of 0 for a request that never got an answer: no connection, a
    // refused cross-origin request, a time-out.
    static void Ended(emscripten_fetch_t* fetch) {
        const auto found = InFlight().find(fetch->id);
        if (found != InFlight().end()) {
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            InFlight().erase(found);
            transfer->owner->Complete(*fetch, std::move(transfer->request));
        }
        emscripten_fetch_close(fetch);
    }

    void Complete(const emscripten_fetch_t& fetch, std::shared_ptr<WebRequest> request) {
        std::erase(ids_, fetch.id);
        const long status = fetch.status;
        std::string body = fetch.data ? std::string(fetch.data, static_cast<std::size_t>(fetch.numBytes)) : std::string();
        if (status == 0) {
            finished_.push_back({std::move(request), WebResult::ConnectionError, 0,
                                 "no answer (offline, refused by the browser or timed out)", {}});
        } else if (status >= kHttpErrorFrom) {
            finished_.push_back({std::move(request), WebResult::ProtocolError, status, StatusLine(fetch), std::move(body)});
        } else {
            finished_.push_back({std::move(request), WebResult::Success, status, {}, std::move(body)});
        }
    }

    std::vector<unsigned int> ids_;
    std::vector<WebCompletion> finished_;
};

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string PercentEncode(const std::string& text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            encoded += c;
        } else {
            encoded += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return encoded;
}

// Strict on purpose: only "https://..." or "http://127.0.0.1" ending there or followed by a port or a path.
bool IsHttpsOrLoopback(const std::string& url) {
    const std::string_view address(url);
    if (StartsWithNoCase(address, "https://")) return address.size() > 8;
    constexpr std::string_view kLoopback = "http://127.0.0.1";
    if (!StartsWithNoCase(address, kLoopback)) return false;
    const std::string_view rest = address.substr(kLoopback.size());
    return rest.empty() || rest.front() == ':' || rest.front() == '/';
}

std::unique_ptr<WebTransport> MakeWebTransport() { return std::make_unique<FetchTransport>(); }

}  // namespace engine
