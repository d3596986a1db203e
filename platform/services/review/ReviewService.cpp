#include "platform/services/review/ReviewService.h"

#include <array>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/engine/ServiceRegistry.h"

namespace engine {
namespace {

constexpr std::array<std::pair<ReviewErrorCode, const char*>, 5> kErrorNames = {{
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::StoreNotFound, "StoreNotFound"},
    {ReviewErrorCode::InvalidRequest, "InvalidRequest"},
    {ReviewErrorCode::RequestFlowError, "RequestFlowError"},
    {ReviewErrorCode::LaunchFlowError, "LaunchFlowError"},
}};

ReviewErrorCode ErrorSetting(const char* pointer) {
    const std::string name = Setting<std::string>(pointer, "NoError");
    if (std::optional<ReviewErrorCode> code = ParseReviewErrorCode(name)) return *code;
    Log::Warning("Review service: unknown error name '{0}' at {1}; using NoError", name, pointer);
    return ReviewErrorCode::NoError;
}

// An answer waiting for its latency to pass; it owns everything it needs, so the service may go first.
// It belongs to whoever waits on the operation: once nobody does, it is dropped.
struct PendingAnswer {
    std::weak_ptr<ReviewOperation> operation;
    const char* step;
    ReviewErrorCode error;
    ReviewInfo info;
    int framesLeft;
    double due;  // real time
    OwnerToken owner;
};

void Deliver(const PendingAnswer& answer) {
    const auto operation = answer.operation.lock();
    if (!operation) return;
    operation->Complete(answer.error, answer.info);
    Service<EventLog>().Append(
        {"review", answer.step, ReviewErrorCodeName(answer.error), {{"token", answer.info.token}}});
}

// Runs once a frame from the main-thread queue until the latency has passed.
void Tick(PendingAnswer answer) {
    --answer.framesLeft;
    if (answer.framesLeft > 0 || Time::RealtimeSinceStartupAsDouble() < answer.due) {
        Engine::Get().mainThread().Post(answer.owner, [answer] { Tick(answer); });
        return;
    }
    Deliver(answer);
}

}  // namespace

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    for (const auto& [value, name] : kErrorNames) {
        if (value == code) return name;
    }
    return "Unknown";
}

std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name) {
    for (const auto& [value, text] : kErrorNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

void ReviewOperation::Complete(ReviewErrorCode error, ReviewInfo info) {
    done_ = true;
    error_ = error;
    info_ = error == ReviewErrorCode::NoError ? info : ReviewInfo{};
}

LocalReviewService::Behaviour LocalReviewService::Behaviour::FromSettings() {
    const Behaviour defaults;
    return {Setting<int>("/review/latencyFrames", defaults.latencyFrames),
            Setting<float>("/review/latencySeconds", defaults.latencySeconds), ErrorSetting("/review/requestError"),
            ErrorSetting("/review/launchError")};
}

std::shared_ptr<ReviewOperation> LocalReviewService::RequestReviewFlow() {
    ++requests_;
    if (behaviour.requestError != ReviewErrorCode::NoError) return Answer("request_flow", behaviour.requestError);
    const ReviewInfo info{nextToken_++};
    issuedTokens_.insert(info.token);
    return Answer("request_flow", ReviewErrorCode::NoError, info);
}

std::shared_ptr<ReviewOperation> LocalReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    ++launches_;
    if (issuedTokens_.erase(info.token) == 0) return Answer("launch_flow", ReviewErrorCode::InvalidRequest);
    if (behaviour.launchError != ReviewErrorCode::NoError) return Answer("launch_flow", behaviour.launchError);
    ++sheetsShown_;
    Log::Info("Local review: rating sheet shown");
    return Answer("launch_flow", ReviewErrorCode::NoError);
}

std::shared_ptr<ReviewOperation> LocalReviewService::Answer(const char* step, ReviewErrorCode error,
                                                            ReviewInfo info) const {
    auto operation = std::make_shared<ReviewOperation>();
    PendingAnswer answer{operation, step, error, info, behaviour.latencyFrames,
                         Time::RealtimeSinceStartupAsDouble() + behaviour.latencySeconds, operation};
    if (!Engine::Running()) {
        Log::Warning("Review service: no frame loop is running; answering at once");
        Deliver(answer);
        return operation;
    }
    Engine::Get().mainThread().Post(answer.owner, [answer] { Tick(answer); });
    return operation;
}

}  // namespace engine
