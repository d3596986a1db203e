/*
 * Shows a popup and hides it through a delayed message, which the constructor binds by name to
 * Close, the same method a tap calls.
 */
#include "interface/AdNotLoadedView.h"

#include "interface/ViewHelpers.h"

namespace {
constexpr const char* kClose = "Close";
}

AdNotLoadedView::AdNotLoadedView() { DefineMessage(kClose, [this] { Close(); }); }

void AdNotLoadedView::Start() {
    popupClick_ = Views::OnClickOf(popup, [this] { Close(); });
}

void AdNotLoadedView::Show(float displayTime) {
    Views::SetShown(popup, true);
    // Otherwise the timer of an earlier Show could hide this one early.
    CancelInvoke(kClose);
    Invoke(kClose, displayTime);
}

void AdNotLoadedView::Close() { Views::SetShown(popup, false); }
