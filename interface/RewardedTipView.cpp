#include "interface/RewardedTipView.h"

#include "interface/UIButton.h"
#include "interface/ViewHelpers.h"
#include "platform/engine/Image.h"

void RewardedTipView::Init() {
    if (watch) watchClick_ = watch->OnClick.Connect([this] { OnClick.Invoke(); });
}

void RewardedTipView::Show(bool show) { Views::SetShown(this, show); }

// Only the badge's picture goes: the badge may sit on the button's own object.
void RewardedTipView::SetIsAdRequired(bool required) {
    if (video) video->SetEnabled(required);
    isAdRequired = required;
}
