/*
 * Turns the player's answer into a stored "reviewed" mark and then either a review sequence or a
 * mail. The sequence runs as a coroutine: a short delay, a request to the review service, then a
 * launch with the information that request returned, each polled until done. A flag shared between
 * the coroutine and its starter keeps a second sequence from starting meanwhile. Init has to run
 * first, since it loads the stored mark and the addresses used later.
 */
#include "interface/InAppReview.h"

#include <memory>
#include <utility>

#include "interface/Extensions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/review/ReviewService.h"
#include "platform/services/system/System.h"
#include "platform/engine/ServiceRegistry.h"

namespace {

constexpr float kStartDelaySeconds = 0.1f;

// Clears the flow flag however the flow ends, stopped sequences included, so a later answer is heard.
class FlowFlag {
public:
    explicit FlowFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlowFlag() { flag_ = false; }
    FlowFlag(const FlowFlag&) = delete;
    FlowFlag& operator=(const FlowFlag&) = delete;
    // Lets the flow end before its frame does; the destructor then clears the flag again,
    // harmlessly.
    void Clear() { flag_ = false; }

private:
    bool& flag_;
};

// Built as a named awaiter: g++ 12 destroys a lambda with non-trivial captures made inside a co_await
// expression at the wrong address.
auto Answered(std::shared_ptr<engine::ReviewOperation> step) {
    // The lambda holds its own share of the operation, keeping it alive for as long as it is
    // polled.
    return engine::WaitUntil([step = std::move(step)] { return step->IsDone(); });
}

}  // namespace

void InAppReview::ReportFailure(engine::ReviewErrorCode error) {
    const char* name = engine::ReviewErrorCodeName(error);
    engine::Log::Warning("InAppReview request {0}", name);
    // Listeners receive the same name that is logged.
    OnError.Invoke(name);
}

void InAppReview::Init(std::string email, std::string androidStore, std::string iosStore) {
    reviewed_ = engine::Prefs().GetInt(kReviewedKey, 0) != 0;
    developerEmail = std::move(email);
    androidStoreUrl = std::move(androidStore);
    iosStoreUrl = std::move(iosStore);
}

void InAppReview::SetReviewed(bool value) {
    engine::SettingsStore& prefs = engine::Prefs();
    prefs.SetInt(kReviewedKey, value ? 1 : 0);
    // Saved before the member changes, so the mark is handed to storage even if the game closes
    // during the flow.
    prefs.Save();
    reviewed_ = value;
}

void InAppReview::Review() {
    if (isReviewApiFlow_) return;
    SetReviewed(true);  // before the outcome is known: the service never tells whether the player rated
    StopCoroutine(playStoreReview_);
    playStoreReview_ = StartCoroutine(PlayStoreReview());
}

engine::Routine InAppReview::PlayStoreReview() {
    // Lives in the coroutine frame, so destroying the frame at any co_await also resets the flag.
    FlowFlag flow(isReviewApiFlow_);
    co_await engine::WaitForSeconds(kStartDelaySeconds);

    engine::Log::Info("InAppReview request flow...");
    const std::shared_ptr<engine::ReviewOperation> request = engine::Service<engine::ReviewService>().RequestReviewFlow();
    auto requestAnswered = Answered(request);
    co_await requestAnswered;
    // A failed request ends the flow without opening the store page; that fallback belongs to a
    // failed launch.
    if (request->Error() != engine::ReviewErrorCode::NoError) {
        ReportFailure(request->Error());
        co_return;
    }

    const std::shared_ptr<engine::ReviewOperation> launch =
        engine::Service<engine::ReviewService>().LaunchReviewFlow(request->Info());
    auto launchAnswered = Answered(launch);
    co_await launchAnswered;
    // Cleared before the failure is reported, so OnError listeners at this step find no flow
    // marked as running.
    flow.Clear();
    if (launch->Error() != engine::ReviewErrorCode::NoError) {
        ReportFailure(launch->Error());
        engine::Service<engine::SystemServices>().OpenURL(androidStoreUrl);
    }
}

void InAppReview::EmailToDeveloper() {
    SetReviewed(true);
    Extensions::MailTo(developerEmail, engine::Service<engine::SystemServices>().ProductName(), "");
}

std::string InAppReview::EscapeURL(const std::string& value) { return Extensions::EscapeURL(value); }
