// The play loop's advertising: the interstitial between levels, the requests on every screen switch, the
// interstitial gate, and the rewarded placement behind the hint and the bonus unlock.
#include <fmt/format.h>

#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/PrefsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Saturating.h"
#include "sdk/ads/AdsController.h"

using SDK::Monetization::Ads::AdType;

namespace {

constexpr const char* kInterstitial = "DefaultInterstitial";
constexpr const char* kRewarded = "DefaultRewarded";
constexpr float kRewardedRequestSeconds = 3.0f;
constexpr float kConnectionPopupSeconds = 2.0f;
constexpr float kAfterInterstitialSeconds = 1.0f;

}  // namespace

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

// An interstitial that is not shown does not hold the player back: the next level opens at once.
void GameManager::NextLevel() {
    bonusLevelCount = 0;
    itsBonusLevel = false;
    if (removeAds || !ads) {
        OpenNextLevel();
        return;
    }
    view->ShowAdLoader(true);
    ads->Show(kInterstitial, WhileAlive(std::function<void(bool)>([this](bool success) {
                  view->ShowAdLoader(false);
                  if (success) {
                      StartCoroutine(OpenNextLevelAfterInterstitial());
                  } else {
                      OpenNextLevel();
                  }
              })));
}

engine::Routine GameManager::OpenNextLevelAfterInterstitial() {
    co_await engine::WaitForSeconds(kAfterInterstitialSeconds);
    OpenNextLevel();
}

void GameManager::ShowRewarded(std::function<void()> beforeShow, std::function<void(bool, bool)> result) {
    if (!ads) {
        ShowConnectionPopupOnAd();
        return;
    }
    view->ShowAdLoader(true);
    auto ready = [this, beforeShow = std::move(beforeShow), result = std::move(result)](bool isReady) {
        view->ShowAdLoader(false);
        if (!isReady) {
            ShowConnectionPopupOnAd();
            return;
        }
        if (beforeShow) beforeShow();
        ads->Show(kRewarded, WhileAlive(result));
    };
    ads->Request(kRewarded, kRewardedRequestSeconds, WhileAlive(std::function<void(bool)>(std::move(ready))));
}

void GameManager::TipForRewardedVideo() {
    if (removeAds) {
        ShowPoints();
        return;
    }
    ShowRewarded([this] { if (itsBonusLevel) ReportEvent("special_level_reward_watch"); },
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
    ShowRewarded(nullptr, [this](bool /*success*/, bool rewarded) {
        ReportEvent("reward_bonus", {{"level", currentLevel ? currentLevel->name() : "null"}, {"reward", rewarded}});
        if (rewarded) NextBonusLevel();
    });
}

void GameManager::ShowConnectionPopupOnAd() {
    StopCoroutine(connectionPopup_);
    connectionPopup_ = StartCoroutine(ConnectionPopup());
}

engine::Routine GameManager::ConnectionPopup() {
    view->ShowNoConnection(true);
    co_await engine::WaitForSeconds(kConnectionPopupSeconds);
    view->ShowNoConnection(false);
}
