#pragma once
// A transport that becomes available later, once a worker thread has loaded what carries the requests.
// Requests sent meanwhile wait in order and start the moment it is there, or end with a connection error
// that says why when it could not be loaded; nothing waits for the load except WaitForProgress.
//
// The load begins only when a request has waited through one poll (a frame), or when someone waits for
// one: a request sent while the first picture is being made does not load the library under it.
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/web/WebTransport.h"

namespace engine {

// What the load gives: how to make the transport, or (with `make` empty) why it cannot be had.
struct TransportLoad {
    std::function<std::unique_ptr<WebTransport>()> make;
    std::string error;
};

class DeferredTransport final : public WebTransport {
public:
    // Begins the load (on a thread of its own) and gives its result to come.
    using BeginLoad = std::function<std::shared_future<TransportLoad>()>;

    // With `waitWhenGone` the destructor waits for a load still running: the process may end right after
    // its last client, and a library loading then would run into the others being torn down.
    explicit DeferredTransport(BeginLoad begin, bool waitWhenGone = false)
        : begin_(std::move(begin)), waitWhenGone_(waitWhenGone) {}
    ~DeferredTransport() override;
    DeferredTransport(const DeferredTransport&) = delete;
    DeferredTransport& operator=(const DeferredTransport&) = delete;

    std::string Start(const std::shared_ptr<WebRequest>& request, OutgoingRequest outgoing) override;
    std::vector<WebCompletion> TakeFinished() override;
    bool WaitForProgress(int milliseconds) override;
    std::size_t Running() const override;
    std::vector<std::shared_ptr<WebRequest>> Abandon() override;
    void Cancel(const WebRequest& request) override;

    // True once the load has been begun.
    bool LoadBegun() const { return load_.has_value(); }

private:
    struct Waiting {
        std::shared_ptr<WebRequest> request;
        OutgoingRequest outgoing;
    };

    void Begin();
    // True once the load has ended (either way); makes the transport or takes its failure the first time.
    bool Settle();
    void StartWaiting();

    BeginLoad begin_;
    std::optional<std::shared_future<TransportLoad>> load_;
    bool waitWhenGone_;
    bool polledWhileWaiting_ = false;  // a poll found requests waiting for a load not yet begun
    std::unique_ptr<WebTransport> loaded_;
    std::string failure_;  // why there is no transport, once the load has failed
    bool settled_ = false;
    std::vector<Waiting> waiting_;
    std::vector<WebCompletion> failed_;  // ended without a transfer, handed back by the next TakeFinished
};

}  // namespace engine
