#pragma once
// The play loop's advertisements: the interstitial between levels and the rewarded placement behind the
// hint and the bonus unlock, each behind the loader, with the no-connection popup for a moment when no
// rewarded advertisement is ready. The advertising controller's answers are dropped once the host is gone.
#include <functional>
#include <memory>

#include "gameplay/GameView.h"
#include "gameplay/SdkControllerDeclarations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class PlayAds {
public:
    // `host` runs the sequences and must outlive them; `ads` and `view` are its fields, read at every use
    // (no controller: no advertisement).
    PlayAds(engine::Component& host, SDK::Monetization::Ads::AdsController* const& ads,
            const std::unique_ptr<GameView>& view)
        : host_(host), ads_(ads), view_(view) {}

    // `next` runs a second after the interstitial closed, or at once when none was shown: an interstitial
    // that is not shown does not hold the player back.
    void Interstitial(std::function<void()> next);
    // Requested with the loader shown, then shown when ready (`beforeShow` first); not ready: the
    // no-connection popup for a moment.
    void Rewarded(std::function<void()> beforeShow, std::function<void(bool success, bool rewarded)> result);

private:
    // Wraps a callback of the advertising controller so it is dropped once the host is gone.
    template <typename... Args>
    std::function<void(Args...)> WhileAlive(std::function<void(Args...)> callback) const {
        return [owner = host_.LifetimeToken(), callback = std::move(callback)](Args... args) {
            if (!owner.expired()) callback(args...);
        };
    }
    void ShowConnectionPopup();
    engine::Routine ConnectionPopup();
    static engine::Routine AfterInterstitial(std::function<void()> next);

    engine::Component& host_;
    SDK::Monetization::Ads::AdsController* const& ads_;
    const std::unique_ptr<GameView>& view_;
    engine::RoutineHandle connectionPopup_;
};
