#pragma once
// The phone platform's in-app review service: two asynchronous steps, each ending with an error code
// (NoError on success). Requesting a review flow yields a single-use review-info token; launching the
// flow with it shows the platform's rating sheet. Operations complete on the main thread, never inside
// the call that started them. Whether the player actually rated is never reported.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/services/review/ReviewSheet.h"

namespace engine {

enum class ReviewErrorCode : int32_t {
    NoError = 0,
    StoreNotFound = 1,     // no store application on the device
    InvalidRequest = 2,    // a launch with a token that was never issued or is used up
    RequestFlowError = 3,  // the service could not prepare a review flow
    LaunchFlowError = 4,   // the rating sheet could not be shown
};

const char* ReviewErrorCodeName(ReviewErrorCode code);  // "NoError", "StoreNotFound", ...
std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name);

struct ReviewInfo {
    uint64_t token = 0;  // 0: none
};

// One step under way, polled by the caller until it is done.
class ReviewOperation {
public:
    bool IsDone() const { return done_; }
    ReviewErrorCode Error() const { return error_; }
    // The request step's token; empty for launches and failures.
    const ReviewInfo& Info() const { return info_; }

    // Called once by the service, on the main thread.
    void Complete(ReviewErrorCode error, ReviewInfo info = {});

private:
    bool done_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    ReviewInfo info_;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

// What the rating sheet does when nobody taps it: submit `sheetStars`, say not now, or wait for a tap.
enum class ReviewSheetAnswer { Submit, NotNow, Wait };

// The local stand-in: answers after a latency of at least `latencyFrames` frames and `latencySeconds`
// seconds of real time, through the main-thread queue, and fails either step with the configured code.
// A launch that succeeds draws the rating sheet (ReviewSheet) above the game and completes when the sheet
// is answered: by a tap, or by itself after `sheetSeconds` with `sheetAnswer`. Every finished step and
// every answer of the sheet is appended to the event log (service "review").
class LocalReviewService : public ReviewService {
public:
    struct Behaviour {
        int latencyFrames = 1;
        float latencySeconds = 0.3f;
        ReviewErrorCode requestError = ReviewErrorCode::NoError;
        ReviewErrorCode launchError = ReviewErrorCode::NoError;
        ReviewSheetAnswer sheetAnswer = ReviewSheetAnswer::Submit;
        int sheetStars = 5;
        float sheetSeconds = 0.0f;  // unscaled

        // From "/review/latencyFrames", "/review/latencySeconds", "/review/requestError" and
        // "/review/launchError" (error names), "/review/sheetAnswer" ("submit", "notNow" or "wait"),
        // "/review/sheetStars" and "/review/sheetSeconds" of the settings file; an unknown name means
        // NoError or submit, a number out of range the default, each with a warning.
        static Behaviour FromSettings();
    };

    LocalReviewService() = default;
    explicit LocalReviewService(Behaviour behaviour) : behaviour(behaviour) {}

    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

    Behaviour behaviour;
    int RequestCount() const { return requests_; }
    int LaunchCount() const { return launches_; }
    int SheetsShown() const { return sheetsShown_; }

private:
    std::optional<ReviewSheet::AutoAnswer> SheetAutoAnswer() const;
    std::shared_ptr<ReviewOperation> Answer(const char* step, ReviewErrorCode error, ReviewInfo info = {},
                                            bool showsSheet = false) const;

    std::set<uint64_t> issuedTokens_;
    uint64_t nextToken_ = 1;
    int requests_ = 0;
    int launches_ = 0;
    int sheetsShown_ = 0;
};

}  // namespace engine
