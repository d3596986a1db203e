#pragma once
// Behind the rate prompt: a positive answer starts the platform's in-app review flow, falling back to
// the store page when the rating sheet cannot be launched; a negative answer opens a mail to the
// developer. Either answer marks the game as reviewed, persistently.
//
// Deactivating the object stops a running flow; keep it on an object that stays active.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace engine {
enum class ReviewErrorCode : int32_t;
}

class InAppReview : public engine::Component {
public:
    // Settings store key, a boolean (absent: false): the prompt has been answered.
    static constexpr const char* kReviewedKey = "inAppReviewComplete";

    ~InAppReview() override { StopAllCoroutines(); }  // the flow touches members until its frame goes

    std::string androidStoreUrl;  // the game's store page, opened when the rating sheet fails
    std::string iosStoreUrl;      // kept with the configuration; no operation here reads it
    std::string developerEmail;
    engine::OwnedEvent<InAppReview, std::string> OnError;  // the review service's error name when a flow step fails

    // Reads the stored review state and keeps the configured addresses.
    void Init(std::string email, std::string androidStore, std::string iosStore);

    bool Reviewed() const { return reviewed_; }
    void SetReviewed(bool value);  // saved at once

    // Positive answer; ignored while a flow runs.
    void Review();
    // Negative answer: a mail with the product name as subject and an empty body.
    void EmailToDeveloper();
    std::string GetStoreUrl() const { return androidStoreUrl; }
    static std::string EscapeURL(const std::string& value);

    // The review flow; started by Review.
    engine::Routine PlayStoreReview();

private:
    void ReportFailure(engine::ReviewErrorCode error);

    bool isReviewApiFlow_ = false;
    bool reviewed_ = false;
    engine::RoutineHandle playStoreReview_;
};
