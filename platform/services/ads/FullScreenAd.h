#pragma once
// A full-screen ad of the local ad network while it shows: what it shows, since when, whether it has shown
// long enough to count as watched, its view with the countdown and the close button, and the pointer it
// takes from the game.
#include <string>
#include <utility>

#include "platform/services/ads/AdMediation.h"
#include "platform/services/ads/AdScreenInput.h"

namespace engine {

class AdScreenView;
class AdView;
class LocalAdNetwork;
class Scene;

class FullScreenAd {
public:
    // `landingPage`: a tapped banner's page, closed like an ad and watched from the start.
    FullScreenAd(AdFormat format, std::string unit, AdInfo ad, bool landingPage, double openedAt)
        : format_(format), unit_(std::move(unit)), ad_(std::move(ad)), landingPage_(landingPage), openedAt_(openedAt) {}

    // Puts its view above the scene; its close button and click area act on the owner.
    void Present(Scene& scene, LocalAdNetwork& owner);
    struct Progress {
        bool watchedNow = false;  // it has just shown for the watch time
        bool closesNow = false;   // the time it closes by itself has come
    };
    // Brings the countdown and the close button up to date. `autoCloseSeconds`: 0 for never.
    Progress Tick(double now, double watchSeconds, double autoCloseSeconds);
    // Hands this frame's pointer to the view's buttons.
    void TakeInput();
    void RemoveView();
    // The scene removed this view.
    void ViewGone(const AdView* view);

    AdFormat format() const { return format_; }
    const std::string& unit() const { return unit_; }
    const AdInfo& ad() const { return ad_; }
    bool landingPage() const { return landingPage_; }
    bool watched() const { return watched_; }

private:
    AdFormat format_;
    std::string unit_;
    AdInfo ad_;
    bool landingPage_;
    double openedAt_;
    bool watched_ = false;
    AdScreenView* view_ = nullptr;
    AdScreenInput input_;
};

}  // namespace engine
