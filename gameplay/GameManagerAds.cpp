// The play loop's advertising decisions: the interstitial between levels, the requests on every screen
// switch, the interstitial gate, the rewards of the hint and the bonus unlock, and the remove-ads offer.
#include <fmt/format.h>

#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/PrefsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Saturating.h"
#include "sdk/ads/AdsController.h"
#include "sdk/purchases/IAPController.h"

using SDK::Monetization::Ads::AdType;

void GameManager::WireAdsAndPurchases() {
    if (ads && ads->IsInitialized()) {
        OnAdsReady();
    } else if (ads) {
        sdkHooks_.push_back(ads->OnInitialized.Connect([this] { OnAdsReady(); }));
    }
    removeAdsPurchase_.Connect(SDK::Monetization::IAP::IAPController::Instance());
}

void GameManager::BuyRemoveAds() { removeAdsPurchase_.Buy(); }

void GameManager::UpdateRemoveAdsButton() { view->ShowRemoveAdsButton(!removeAds && removeAdsPurchase_.CanOffer()); }

// The stored flag first, as soon as advertising is ready; the purchase controller's answer overrides it.
void GameManager::OnAdsReady() {
    EnableInterstitialByConfig();
    SetRemoveAds(progress_.Flag(PrefsKeys::RemoveAds));
    ads->RequestAll();
}

void GameManager::EnableInterstitialByConfig() {
    if (ads) ads->EnableAd(AdType::Interstitial, completedLevels >= remote_.Value<int>("first_interstitial_show"));
}

void GameManager::OnScreenOpened() {
    view->FoldSettings();
    if (ads && ads->IsInitialized()) ads->RequestAll();
}

void GameManager::NextLevel() {
    bonusLevelCount = 0;
    itsBonusLevel = false;
    if (removeAds) {
        OpenNextLevel();
        return;
    }
    playAds_.Interstitial([this] { OpenNextLevel(); });
}

void GameManager::TipForRewardedVideo() {
    if (removeAds) {
        ShowPoints();
        return;
    }
    playAds_.Rewarded([this] { if (itsBonusLevel) ReportEvent("special_level_reward_watch"); },
                 [this](bool /*success*/, bool rewarded) { GiveHint(rewarded); });
}

// Whether the advertisement was watched to the end is not asked: the remote rule decides on the reward.
void GameManager::GiveHint(bool rewarded) {
    const std::string key = itsBonusLevel ? "special_hint_reward" : "reward_hint";
    const EventParameters parameters = {{"level_number", itsBonusLevel ? lastBonusLevel : engine::SaturatingAdd(completedLevels, 1)},
                                        {"level_name", currentLevel ? currentLevel->name() : "null"},
                                        {"reward", rewarded}};
    ReportEvent(key, parameters);
    ReportDesignEvent(key, parameters);
    if (remote_.Value<bool>("hint_reward_end") && !rewarded) return;
    if (currentLevel) ShowPoints();
}

// The remove-ads purchase does not skip this advertisement; without the reward the offer stays open.
void GameManager::ShowBonusLevelReward() {
    playAds_.Rewarded(nullptr, [this](bool /*success*/, bool rewarded) {
        ReportEvent("reward_bonus", {{"level", currentLevel ? currentLevel->name() : "null"}, {"reward", rewarded}});
        if (rewarded) NextBonusLevel();
    });
}

void GameManager::ShowPoints() {
    currentLevel->SetIsPointsVisible(true);
    view->ShowHintButton(false);
}

void GameManager::ShowRateScreen(bool show) { ratePrompt_.Show(show); }
