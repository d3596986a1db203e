#pragma once
// The play loop's advertising and purchase hooks: the remove-ads flag and its purchase, the interstitial
// gate and the one between levels, the requests once advertising is ready and on every screen switch, the
// rewarded hint and the rewarded bonus unlock.
#include <functional>
#include <memory>
#include <vector>

#include "gameplay/PlayAds.h"
#include "gameplay/RemoveAdsPurchase.h"
#include "gameplay/RewardedHint.h"
#include "platform/engine/Event.h"

class GameManager;
class GameView;
class LevelReports;
class PlayProgress;
class ProgressStore;
class RemoteTuning;

class AdsAndPurchases {
public:
    // What of the controller's play it reads and writes; all are its own, read at every use.
    struct Play {
        const PlayProgress& progress;
        const RemoteTuning& remote;
        const LevelReports& reports;
        ProgressStore& store;
        const std::unique_ptr<GameView>& view;
    };

    AdsAndPurchases(GameManager& game, Play play);

    // The advertising controller, before anything else; none: no advertisement.
    void Use(SDK::Monetization::Ads::AdsController* ads) { ads_ = ads; }
    // Once advertising is ready: the stored flag, then every placement requested; the purchase
    // controller's answer about the product overrides the flag.
    void Connect(SDK::Monetization::IAP::IAPController* iap);
    // Interstitials only once "first_interstitial_show" regular levels are solved.
    void GateInterstitial();
    // The remote pauses after an interstitial and after a rewarded advertisement.
    void SetDelays(int interstitialSeconds, int rewardedSeconds);
    void RequestAllWhenReady();

    // The interface is wired: from now on the hint's video badge follows the remove-ads flag.
    void BeginPlay() { inPlay_ = true; }
    bool RemoveAds() const { return removeAds_; }
    // Stored together with the advertising controller's copy, and reported.
    void SetRemoveAds(bool value);
    // The offer shows once the purchase controller is up, unless ads are removed.
    void ShowRemoveAdsButton() const;
    void BuyRemoveAds() { purchase_.Buy(); }

    // `next` after the interstitial between levels, or at once when ads are removed.
    void BetweenLevels(std::function<void()> next);
    void Hint() { hint_.Offer(); }
    void ShowPoints() { hint_.ShowPoints(); }
    // The remove-ads purchase does not skip this advertisement; without the reward the offer stays open.
    void UnlockBonus();

private:
    void OnAdsReady();

    GameManager& game_;
    Play play_;
    SDK::Monetization::Ads::AdsController* ads_ = nullptr;
    bool removeAds_ = false;
    bool inPlay_ = false;
    PlayAds playAds_;
    RewardedHint hint_;
    RemoveAdsPurchase purchase_;
    std::vector<engine::Connection> hooks_;
};
