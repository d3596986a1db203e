/*
 * Relays taps on the buy button to OnClick once Start has run.
 */
#include "interface/NoAdsView.h"

#include "interface/UIButton.h"
#include "interface/ViewHelpers.h"

void NoAdsView::Start() {
    if (buy) buyClick_ = buy->OnClick.Connect([this] { OnClick.Invoke(); });
}

void NoAdsView::Show(bool show) { Views::SetShown(this, show); }
