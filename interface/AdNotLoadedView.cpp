#include "interface/AdNotLoadedView.h"

#include "interface/ViewHelpers.h"

namespace {
constexpr const char* kClose = "Close";
}

AdNotLoadedView::AdNotLoadedView() { DefineMessage(kClose, [this] { Close(); }); }

void AdNotLoadedView::Start() {
    if (engine::Event<>* click = Views::ClickEventOf(popup)) popupClick_ = click->Connect([this] { Close(); });
}

void AdNotLoadedView::Show(float displayTime) {
    Views::SetShown(popup, true);
    CancelInvoke(kClose);
    Invoke(kClose, displayTime);
}

void AdNotLoadedView::Close() { Views::SetShown(popup, false); }
