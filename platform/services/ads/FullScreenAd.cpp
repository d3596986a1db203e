/*
 * Follows one full-screen ad from its opening time to its removal. Present builds the view and
 * wires its buttons to the network; Tick then derives watched time, countdown and self-closing
 * from the clock, and reports what has just happened instead of acting on it. The network does the
 * closing and the rewarding.
 */
#include "platform/services/ads/FullScreenAd.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/engine/Button.h"
#include "platform/services/ads/AdViews.h"
#include "platform/services/ads/LocalAdNetwork.h"

namespace engine {

void FullScreenAd::Present(Scene& scene, LocalAdNetwork& owner) {
    view_ = AdScreenView::Create(scene, {AdFormatName(format_), unit_, ad_.networkName, landingPage_}, owner);
    // The listeners hold the owner and not this ad, because the network moves the ad out of its
    // place when closing it.
    view_->closeButton->onClick.AddListener([&owner] { owner.CloseFullScreen(); });
    view_->clickArea->onClick.AddListener([&owner, format = format_] { owner.ClickAd(format); });
    input_.Begin();
}

FullScreenAd::Progress FullScreenAd::Tick(double now, double watchSeconds, double autoCloseSeconds) {
    Progress progress;
    const double shown = now - openedAt_;
    const double watchLeft = landingPage_ ? 0.0 : watchSeconds - shown;
    // watched_ never goes back, so watchedNow is reported once. A landing page has nothing left to
    // watch and passes on its first tick.
    if (!watched_ && watchLeft <= 0.0) {
        watched_ = true;
        progress.watchedNow = true;
    }
    if (view_) {
        view_->ShowCloseButton(watched_);
        const double closeLeft = autoCloseSeconds > 0.0 ? autoCloseSeconds - shown : -1.0;
        if (!watched_) {
            // Rounded up, so 1.8 s left reads 2 and the countdown does not reach 0 before the ad
            // is watched.
            view_->SetCountdown(fmt::format("Ad · {0} s", static_cast<int>(std::ceil(watchLeft))));
        } else if (closeLeft > 0.0) {
            view_->SetCountdown(fmt::format("Closes in {0} s", static_cast<int>(std::ceil(closeLeft))));
        } else {
            view_->SetCountdown("Ad");
        }
    }
    // Independent of the watch time: closing after 3 s with a watch time of 5 s ends the ad
    // unwatched.
    progress.closesNow = autoCloseSeconds > 0.0 && shown >= autoCloseSeconds;
    return progress;
}

void FullScreenAd::TakeInput() {
    // A click in here may destroy this ad, so nothing may follow the call.
    if (view_) input_.Route(*view_);
}

void FullScreenAd::RemoveView() {
    // view_ is left as it was and the view will not report its end, so this must be the ad's last
    // use of it.
    if (view_) view_->Remove();
}

void FullScreenAd::ViewGone(const AdView* view) {
    if (view_ == view) view_ = nullptr;
}

}  // namespace engine
