/*
 * Shows interstitial and rewarded advertisements and passes their outcome to callbacks. Each
 * request raises the loader, and the controller's answer lowers it before anything else happens.
 * Answers pass through WhileAlive, so once the host is gone neither the view nor a callback is
 * touched.
 */
#include "gameplay/PlayAds.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "sdk/ads/AdsController.h"

namespace {

constexpr const char* kInterstitial = "DefaultInterstitial";
constexpr const char* kRewarded = "DefaultRewarded";
constexpr float kRewardedRequestSeconds = 3.0f;
constexpr float kConnectionPopupSeconds = 2.0f;
constexpr float kAfterInterstitialSeconds = 1.0f;

}  // namespace

void PlayAds::Interstitial(std::function<void()> next) {
    if (!ads_) {
        next();
        return;
    }
    view_->ShowAdLoader(true);
    ads_->Show(kInterstitial, WhileAlive(std::function<void(bool)>([this, next = std::move(next)](bool success) {
                   view_->ShowAdLoader(false);
                   if (success) {
                       host_.StartCoroutine(AfterInterstitial(next));
                   } else {
                       next();
                   }
               })));
}

// Takes the callable by value so that the coroutine still owns it after the wait.
engine::Routine PlayAds::AfterInterstitial(std::function<void()> next) {
    co_await engine::WaitForSeconds(kAfterInterstitialSeconds);
    next();
}

// When there is no controller or no advertisement is ready, the popup is the whole answer: neither
// callback runs.
void PlayAds::Rewarded(std::function<void()> beforeShow, std::function<void(bool, bool)> result) {
    if (!ads_) {
        ShowConnectionPopup();
        return;
    }
    view_->ShowAdLoader(true);
    auto ready = [this, beforeShow = std::move(beforeShow), result = std::move(result)](bool isReady) {
        view_->ShowAdLoader(false);
        if (!isReady) {
            ShowConnectionPopup();
            return;
        }
        if (beforeShow) beforeShow();
        ads_->Show(kRewarded, WhileAlive(result));
    };
    ads_->Request(kRewarded, kRewardedRequestSeconds, WhileAlive(std::function<void(bool)>(std::move(ready))));
}

void PlayAds::ShowConnectionPopup() {
    // Stops an earlier popup's timer first. Otherwise a second popup 1.5 s after the first would
    // be hidden after 0.5 s.
    host_.StopCoroutine(connectionPopup_);
    connectionPopup_ = host_.StartCoroutine(ConnectionPopup());
}

engine::Routine PlayAds::ConnectionPopup() {
    view_->ShowNoConnection(true);
    co_await engine::WaitForSeconds(kConnectionPopupSeconds);
    view_->ShowNoConnection(false);
}
