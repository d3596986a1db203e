#pragma once
// The remove-ads button; a tap is passed on through OnClick.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

class UIButton;

class NoAdsView : public engine::Component {
public:
    UIButton* buy = nullptr;
    engine::OwnedEvent<NoAdsView> OnClick;

    // Shows or hides the view's own object.
    void Show(bool show);
    // Passes the taps of `buy` on.
    void Start() override;

private:
    engine::Connection buyClick_;
};
