#pragma once
// The pointer while a full-screen ad shows. The ad takes every touch, as an ad's own screen does on a
// phone: the pointer is handed to the ad's two buttons and hidden from the game for the frame.
namespace engine {

class AdScreenView;

class AdScreenInput {
public:
    // A new ad on screen: a finger already down did not press it.
    void Begin();
    // Hands this frame's pointer to the view's buttons; a click may close the ad.
    void Route(AdScreenView& view);

private:
    // The pointer as the ad last saw it, and the button it went down on.
    bool pointerHeld_ = false;
    int pressedButton_ = -1;
};

}  // namespace engine
