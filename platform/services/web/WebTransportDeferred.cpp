/*
 * Queues requests until the future holds a load result, then passes them to the transport it makes
 * and forwards later calls there. Start, TakeFinished and WaitForProgress each call Settle, which
 * handles the result once, so the load's end is noticed only when one of them is called. The
 * members carry no lock, so calls must not overlap.
 */
#include "platform/services/web/WebTransportDeferred.h"

#include <chrono>
#include <utility>

#include "platform/engine/Log.h"

namespace engine {

DeferredTransport::~DeferredTransport() {
    if (waitWhenGone_ && load_) load_->wait();
}

void DeferredTransport::Begin() {
    if (!load_) load_ = begin_();
}

bool DeferredTransport::Settle() {
    if (settled_) return true;
    // A wait of zero seconds only asks whether the result is there, so a poll never blocks on the
    // load.
    if (!load_ || load_->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    settled_ = true;
    const TransportLoad& load = load_->get();
    if (load.make) loaded_ = load.make();
    if (!loaded_) {
        failure_ = load.error.empty() ? "the web transport could not be made" : load.error;
        Log::Error("WebClient: web requests cannot be sent ({0}); each one ends with a connection error", failure_);
    }
    StartWaiting();
    return true;
}

void DeferredTransport::StartWaiting() {
    for (Waiting& waiting : std::exchange(waiting_, {})) {
        std::string error = loaded_ ? loaded_->Start(waiting.request, std::move(waiting.outgoing)) : failure_;
        // Start has already returned an empty string for this request, so a late refusal can only
        // reach the caller as a completion.
        if (!error.empty()) failed_.push_back({std::move(waiting.request), WebResult::ConnectionError, 0, std::move(error), {}});
    }
}

std::string DeferredTransport::Start(const std::shared_ptr<WebRequest>& request, OutgoingRequest outgoing) {
    // Settling first starts the older waiting requests before this one, which keeps the order of
    // sending.
    if (!Settle()) {
        waiting_.push_back({request, std::move(outgoing)});
        return {};
    }
    return loaded_ ? loaded_->Start(request, std::move(outgoing)) : failure_;
}

std::vector<WebCompletion> DeferredTransport::TakeFinished() {
    // With a request waiting, the first poll only sets the flag and the second begins the load.
    if (!load_ && !waiting_.empty()) {
        if (polledWhileWaiting_) Begin();
        polledWhileWaiting_ = true;
    }
    // Must come before failed_ is emptied, so that requests refused while settling are returned by
    // this same poll.
    Settle();
    std::vector<WebCompletion> finished = std::exchange(failed_, {});
    if (loaded_) {
        for (auto& done : loaded_->TakeFinished()) finished.push_back(std::move(done));
    }
    return finished;
}

bool DeferredTransport::WaitForProgress(int milliseconds) {
    Begin();
    if (Settle()) return loaded_ ? loaded_->WaitForProgress(milliseconds) : true;
    // A load that ends during this wait is settled by the next call, not here.
    load_->wait_for(std::chrono::milliseconds(milliseconds));
    return true;
}

std::size_t DeferredTransport::Running() const {
    // A request sits in one place at a time: 2 waiting, 1 failed and 3 in the loaded transport
    // give 6.
    return waiting_.size() + failed_.size() + (loaded_ ? loaded_->Running() : 0);
}

std::vector<std::shared_ptr<WebRequest>> DeferredTransport::Abandon() {
    std::vector<std::shared_ptr<WebRequest>> requests;
    if (loaded_) requests = loaded_->Abandon();
    for (Waiting& waiting : std::exchange(waiting_, {})) requests.push_back(std::move(waiting.request));
    for (WebCompletion& done : std::exchange(failed_, {})) requests.push_back(std::move(done.request));
    return requests;
}

void DeferredTransport::Cancel(const WebRequest& request) {
    std::erase_if(waiting_, [&request](const Waiting& waiting) { return waiting.request.get() == &request; });
    std::erase_if(failed_, [&request](const WebCompletion& done) { return done.request.get() == &request; });
    if (loaded_) loaded_->Cancel(request);
}

}  // namespace engine
