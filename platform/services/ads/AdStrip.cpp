/*
 * Keeps the show state of one strip ad apart from its view, so calls work before a view exists and
 * after the scene has removed it. Create resets the state, MakeView then draws it, and
 * ShowCreative decides what becomes visible and whether it pays.
 */
#include "platform/services/ads/AdStrip.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"

namespace engine {

AdStrip::~AdStrip() {
    // Remove also clears the view's owner, so the view does not call back later.
    if (view_) view_->Remove();
}

void AdStrip::Create(const std::string& unit) {
    if (view_) view_->Remove();
    view_ = nullptr;
    state_ = State{};
    state_.unit = unit;
    state_.created = true;
}

void AdStrip::MakeView(const std::string& network, float bannerHeight, LocalAdNetwork& owner) {
    if (view_) return;
    view_ = AdStripView::Create(Engine::Get().scene(), kind_, state_.unit, network, bannerHeight, state_.background, owner);
}

void AdStrip::SetBackground(Color color) {
    state_.background = color;
    if (view_) view_->strip->color = color;
}

void AdStrip::AskToShow() {
    state_.hiddenByCall = false;
    state_.showWhenLoaded = true;
}

void AdStrip::Hide() {
    state_.visible = false;
    state_.showWhenLoaded = false;
    state_.hiddenByCall = true;
    if (view_) view_->SetVisible(false);
}

// Call it with a creative loaded, which the strip does not check. A first show gives appeared and
// paysImpression; a refresh while visible gives paysImpression alone; hiding and showing the same
// creative again gives appeared alone.
AdStrip::Shown AdStrip::ShowCreative() {
    Shown shown;
    if (!state_.showWhenLoaded || state_.hiddenByCall) return shown;
    if (!state_.visible) {
        state_.visible = true;
        if (view_) view_->SetVisible(true);
        shown.appeared = true;
    }
    shown.paysImpression = !state_.creativeShown;
    state_.creativeShown = true;
    return shown;
}

bool AdStrip::RefreshDue(double now) {
    if (state_.nextRefresh <= 0.0 || now < state_.nextRefresh) return false;
    // 0 means nothing is planned, so one plan answers true once.
    state_.nextRefresh = 0.0;
    return true;
}

void AdStrip::ViewGone(const AdView* view) {
    // The network passes each removed view to both strips, so a view that is not this strip's is
    // ignored.
    if (view_ != view) return;
    view_ = nullptr;
    state_.visible = false;
}

}  // namespace engine
