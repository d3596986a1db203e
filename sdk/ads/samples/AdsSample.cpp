/*
 * Walks through a typical use of the controller: connect the event lines, start it, then request
 * and show by placement name.
 */
#include "sdk/ads/samples/AdsSample.h"

#include "platform/engine/Log.h"
#include "sdk/ads/AdEventLines.h"
#include "sdk/ads/AdsController.h"

namespace SDK::Monetization::Ads::Samples {

namespace {

constexpr const char* kRewardedVideo = "DefaultRewardedVideo";
constexpr float kRewardedWaitSeconds = 5.0f;

}  // namespace

bool AdsSample::HasController() const {
    if (!ads) engine::Log::Warning("Ads sample has no controller");
    return ads != nullptr;
}

void AdsSample::Initialize() {
    if (!HasController()) return;
    // Connected before the start, so events raised during Initialize are written as well.
    connections_ = WriteAdEventLines(*ads);
    ads->Initialize();
}

void AdsSample::ShowRewardedVideo() {
    if (!HasController()) return;
    // Captures the controller pointer rather than the sample, so the controller must still exist
    // when the answer comes.
    ads->Request(kRewardedVideo, kRewardedWaitSeconds, [ads = ads](bool isReady) {
        if (isReady) ads->Show(kRewardedVideo, AdsController::SuccessAndRewardedCallback([](bool, bool) {}));
    });
}

// Losing focus shows and hides nothing.
void AdsSample::OnApplicationFocus(bool focused) {
    if (focused && ads) ads->Show("DefaultAppOpen");
}

}  // namespace SDK::Monetization::Ads::Samples
