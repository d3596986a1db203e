/*
 * Keeps the advertising controller, the stored remove-ads flag and the view in step during play.
 * Use() has to supply the controller before Connect(), which runs OnAdsReady() at once or hooks it
 * to the controller's initialisation, then connects the purchase; the purchase's answer comes back
 * through SetRemoveAds(). Without a controller the calls on it are skipped, while the flag is
 * still stored, reported and kept in removeAds_.
 */
#include "gameplay/AdsAndPurchases.h"

#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/PlayProgress.h"
#include "gameplay/PrefsKeys.h"
#include "gameplay/ProgressStore.h"
#include "gameplay/RemoteTuning.h"
#include "platform/engine/Engine.h"
#include "sdk/ads/AdsController.h"

using SDK::Monetization::Ads::AdType;

// hint_ is built from playAds_, so playAds_ must stay declared before it in the class.
AdsAndPurchases::AdsAndPurchases(GameManager& game, Play play)
    : game_(game),
      play_(play),
      playAds_(game, ads_, play.view),
      hint_(game, play.progress, playAds_, play.remote, play.view),
      purchase_([this](bool owned) { SetRemoveAds(owned); }, play.reports) {}

void AdsAndPurchases::Connect(SDK::Monetization::IAP::IAPController* iap) {
    if (ads_ && ads_->IsInitialized()) {
        OnAdsReady();
    } else if (ads_) {
        hooks_.push_back(ads_->OnInitialized.Connect([this] { OnAdsReady(); }));
    }
    purchase_.Connect(iap);
}

void AdsAndPurchases::OnAdsReady() {
    GateInterstitial();
    SetRemoveAds(play_.store.Flag(PrefsKeys::RemoveAds));
    // Requested last, when the stored flag and the interstitial gate have already been applied.
    ads_->RequestAll();
}

// The threshold is inclusive: with "first_interstitial_show" at 3, two completed levels disable
// interstitials and the third enables them.
void AdsAndPurchases::GateInterstitial() {
    if (!ads_) return;
    ads_->EnableAd(AdType::Interstitial,
                   play_.progress.CompletedLevels() >= play_.remote.Value<int>("first_interstitial_show"));
}

void AdsAndPurchases::SetDelays(int interstitialSeconds, int rewardedSeconds) {
    if (!ads_) return;
    ads_->SetInterstitialDelay(interstitialSeconds);
    ads_->SetInterstitialAfterRewardedDelay(rewardedSeconds);
}

void AdsAndPurchases::RequestAllWhenReady() {
    if (ads_ && ads_->IsInitialized()) ads_->RequestAll();
}

// The hint button's video badge follows the flag, so a purchase made in play takes it off at once. The
// controller's setter turns interstitials back on with the other formats; the solved-level rule takes
// them off again at once.
void AdsAndPurchases::SetRemoveAds(bool value) {
    const ProgressStore::Change flags(play_.store);
    play_.store.StoreFlag(PrefsKeys::RemoveAds, value);
    if (ads_) ads_->SetRemoveAds(value);
    GateInterstitial();
    play_.reports.SetCustomKey("remove_ads", engine::BoolText(value));
    removeAds_ = value;
    if (inPlay_) play_.view->SetHintAdRequired(!value);
}

void AdsAndPurchases::ShowRemoveAdsButton() const { play_.view->ShowRemoveAdsButton(!removeAds_ && purchase_.CanOffer()); }

// With ads removed, `next` runs inside this call, before it returns.
void AdsAndPurchases::BetweenLevels(std::function<void()> next) {
    if (removeAds_) {
        next();
        return;
    }
    playAds_.Interstitial(std::move(next));
}

void AdsAndPurchases::UnlockBonus() {
    playAds_.Rewarded(nullptr, [this](bool /*success*/, bool rewarded) {
        const Level* level = game_.CurrentLevel();
        // Reported with or without the reward, and before NextBonusLevel(), so the event names the
        // level current when the advertisement answered.
        game_.ReportEvent("reward_bonus", {{"level", level ? level->name() : "null"}, {"reward", rewarded}});
        if (rewarded) game_.NextBonusLevel();
    });
}
