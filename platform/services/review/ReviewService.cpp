/*
 * Answers the two steps of an in-app review locally: a request hands out a token, and a launch
 * spends it to put up a rating sheet. Both build a PendingAnswer and post it to the main-thread
 * queue, where Tick re-posts it until its latency has passed; then Deliver completes the operation
 * and logs the step. A successful launch goes through ShowSheet first and is delivered once the
 * sheet is answered. The caller must keep the returned ReviewOperation alive, as a waiting answer
 * refers to it only weakly. Issued tokens live in the service, so both steps must go to the same
 * instance.
 */
#include "platform/services/review/ReviewService.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/SettingsSection.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/services/review/ReviewSheet.h"
#include "platform/services/system/System.h"

namespace engine {
namespace {

// Read in both directions, from code to name for the event log and from name to code for the
// settings; a new error code needs its row here, or it prints as Unknown and cannot be configured.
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

ReviewSheetAnswer SheetAnswerSetting() {
    const std::string name = Setting<std::string>("/review/sheetAnswer", "submit");
    if (name == "submit") return ReviewSheetAnswer::Submit;
    if (name == "notNow") return ReviewSheetAnswer::NotNow;
    if (name == "wait") return ReviewSheetAnswer::Wait;
    Log::Warning("Review service: unknown sheet answer '{0}' at /review/sheetAnswer; using submit", name);
    return ReviewSheetAnswer::Submit;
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
    // A successful launch: the sheet shows when the latency has passed and the step ends with its answer.
    std::optional<ReviewSheet::AutoAnswer> sheet;
    bool showsSheet = false;
};

void Deliver(const PendingAnswer& answer) {
    const auto operation = answer.operation.lock();
    if (!operation) return;
    operation->Complete(answer.error, answer.info);
    Service<EventLog>().Append(
        {"review", answer.step, ReviewErrorCodeName(answer.error), {{"token", answer.info.token}}});
}

std::string ProductName() {
    const SystemServices* system = Engine::Get().services().Find<SystemServices>();
    return system ? system->ProductName() : std::string();
}

void ShowSheet(const PendingAnswer& answer) {
    if (answer.operation.expired()) return;  // nobody waits for the flow any more
    Log::Info("Local review: rating sheet shown");
    ReviewSheet::Show(Engine::Get().scene(), ProductName(), answer.sheet, [answer](ReviewSheet::Result result) {
        Service<EventLog>().Append(
            {"review", "sheet_answer", result.submitted ? "submit" : "not_now", {{"stars", result.stars}}});
        Log::Info("Local review: rating sheet {0}", result.submitted ? fmt::format("submitted with {0} stars", result.stars)
                                                                      : std::string("closed, not now"));
        // Closing the sheet with not now still completes the step with NoError: the error was
        // fixed at launch, and only the logs learn what the player chose.
        Deliver(answer);
    });
}

// Runs once a frame from the main-thread queue until the latency has passed.
void Tick(PendingAnswer answer) {
    // Both limits must be met. With latencyFrames 3 and 0.3 seconds, three ticks bring framesLeft
    // to 0, but if only 0.05 seconds have gone by, ticking goes on, with framesLeft below zero,
    // until the due time.
    --answer.framesLeft;
    if (answer.framesLeft > 0 || Time::RealtimeSinceStartupAsDouble() < answer.due) {
        Engine::Get().mainThread().Post(answer.owner, [answer] { Tick(answer); });
        return;
    }
    if (answer.showsSheet) return ShowSheet(answer);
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
    // A failed step never carries a token, whatever was passed in.
    info_ = error == ReviewErrorCode::NoError ? info : ReviewInfo{};
}

LocalReviewService::Behaviour LocalReviewService::Behaviour::FromSettings() {
    const Behaviour defaults;
    // Filled by position in the order the fields are declared in Behaviour, so a field added or
    // moved there must be added or moved here.
    Behaviour read{Setting<int>("/review/latencyFrames", defaults.latencyFrames),
                   Setting<float>("/review/latencySeconds", defaults.latencySeconds), ErrorSetting("/review/requestError"),
                   ErrorSetting("/review/launchError"), SheetAnswerSetting(), defaults.sheetStars, defaults.sheetSeconds};
    const nlohmann::json section = Setting<nlohmann::json>("/review", nlohmann::json::object());
    const SettingsSection sheet(section, "/review");
    sheet.ReadBetween("sheetStars", read.sheetStars, 1, 5);
    sheet.ReadBetween("sheetSeconds", read.sheetSeconds, 0.0f, 3600.0f);
    return read;
}

std::shared_ptr<ReviewOperation> LocalReviewService::RequestReviewFlow() {
    ++requests_;
    if (behaviour.requestError != ReviewErrorCode::NoError) return Answer("request_flow", behaviour.requestError);
    // Tokens count up from 1, so the 0 of an empty ReviewInfo never matches an issued one.
    const ReviewInfo info{nextToken_++};
    issuedTokens_.insert(info.token);
    return Answer("request_flow", ReviewErrorCode::NoError, info);
}

std::shared_ptr<ReviewOperation> LocalReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    ++launches_;
    // The erase both checks and spends the token: launching with token 1 removes it and gives 1, a
    // second launch with it gives 0 and ends as InvalidRequest. It comes before the configured
    // launch error, so a launch failing that way uses the token up too.
    if (issuedTokens_.erase(info.token) == 0) return Answer("launch_flow", ReviewErrorCode::InvalidRequest);
    if (behaviour.launchError != ReviewErrorCode::NoError) return Answer("launch_flow", behaviour.launchError);
    ++sheetsShown_;
    return Answer("launch_flow", ReviewErrorCode::NoError, {}, true);
}

std::optional<ReviewSheet::AutoAnswer> LocalReviewService::SheetAutoAnswer() const {
    // Without an automatic answer the sheet stays until a tap or until the scene removes it.
    if (behaviour.sheetAnswer == ReviewSheetAnswer::Wait) return std::nullopt;
    return ReviewSheet::AutoAnswer{{behaviour.sheetAnswer == ReviewSheetAnswer::Submit, behaviour.sheetStars},
                                   behaviour.sheetSeconds};
}

std::shared_ptr<ReviewOperation> LocalReviewService::Answer(const char* step, ReviewErrorCode error,
                                                            ReviewInfo info, bool showsSheet) const {
    auto operation = std::make_shared<ReviewOperation>();
    // The due time and the sheet's automatic answer are fixed here, so changing behaviour later
    // does not touch steps already under way.
    PendingAnswer answer{operation, step, error, info, behaviour.latencyFrames,
                         Time::RealtimeSinceStartupAsDouble() + behaviour.latencySeconds, operation,
                         SheetAutoAnswer(), showsSheet};
    if (!Engine::Running()) {
        Log::Warning("Review service: no frame loop is running; answering at once, without a sheet");
        // The local shared pointer still holds the operation, so Deliver finds it and the caller
        // gets it back already done.
        Deliver(answer);
        return operation;
    }
    Engine::Get().mainThread().Post(answer.owner, [answer] { Tick(answer); });
    return operation;
}

}  // namespace engine
