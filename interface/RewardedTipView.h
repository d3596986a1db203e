#pragma once
// The hint button on the game screen. It carries a video badge while the hint costs a rewarded
// advertisement; a tap is passed on through OnClick, badge or not.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine {
class Image;
}

class UIButton;

class RewardedTipView : public engine::Component {
public:
    UIButton* watch = nullptr;
    engine::Image* tip = nullptr;    // the hint icon
    engine::Image* video = nullptr;  // the badge
    engine::OwnedEvent<RewardedTipView> OnClick;

    // Passes the taps of `watch` on.
    void Init();
    // Shows or hides the view's own object.
    void Show(bool show);
    bool IsAdRequired() const { return isAdRequired; }
    // Shows the badge exactly while an advertisement is required.
    void SetIsAdRequired(bool required);

private:
    bool isAdRequired = false;
    engine::Connection watchClick_;
};
