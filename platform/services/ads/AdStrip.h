#pragma once
// A strip ad of the local ad network, the banner or the medium rectangle, as it stands on screen: its
// unit and view, whether it was asked to show or hidden by a call, whether it shows, whether the creative
// it shows has paid its impression, and when the banner next refreshes.
#include <string>

#include "platform/engine/Math.h"
#include "platform/services/ads/AdViews.h"

namespace engine {

class AdStrip {
public:
    explicit AdStrip(AdStripView::Kind kind) : kind_(kind) {}
    ~AdStrip();  // its view goes with it
    AdStrip(const AdStrip&) = delete;
    AdStrip& operator=(const AdStrip&) = delete;

    // Made anew for this unit (the banner), hidden until a creative shows; the old view goes.
    void Create(const std::string& unit);
    void SetUnit(const std::string& unit) { state_.unit = unit; }
    // Its view in the running scene, unless it has one already.
    void MakeView(const std::string& network, float bannerHeight, LocalAdNetwork& owner);
    void SetBackground(Color color);

    // Asked to show: it shows once it has a creative.
    void AskToShow();
    void Hide();
    // A fresh creative arrived, which pays its own impression once shown.
    void NewCreative() { state_.creativeShown = false; }
    struct Shown {
        bool appeared = false;        // it was not on screen before
        bool paysImpression = false;  // its creative shows for the first time
    };
    // Shows the loaded creative, when the strip was asked to show and not hidden since.
    Shown ShowCreative();

    // The banner's refresh: due at that time of real time (0: none planned).
    void RefreshAt(double time) { state_.nextRefresh = time; }
    // True once, when the planned refresh is due.
    bool RefreshDue(double now);

    // The scene removed this view.
    void ViewGone(const AdView* view);

    const std::string& unit() const { return state_.unit; }
    bool created() const { return state_.created; }
    bool visible() const { return state_.visible; }
    bool hiddenByCall() const { return state_.hiddenByCall; }
    float HeightPixels() const { return view_ && state_.visible ? view_->HeightPixels() : 0.0f; }

private:
    struct State {
        std::string unit;
        bool created = false;
        bool visible = false;
        bool showWhenLoaded = false;
        bool hiddenByCall = false;
        bool creativeShown = false;
        double nextRefresh = 0.0;
        Color background{0.0f, 0.0f, 0.0f, 0.0f};
    };

    AdStripView::Kind kind_;
    State state_;
    AdStripView* view_ = nullptr;
};

}  // namespace engine
