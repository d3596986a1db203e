// Remote tuning: the nine remote values read at start-up, their summary, and the rate prompt positions.
#include <string>
#include <variant>

#include <fmt/format.h>

#include "gameplay/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"

using engine::Log;

// The router's typed value: the remote one once fetched, else the declared default. A value that cannot
// be read as T keeps the declared default (zero or false when that cannot be read either), with a line,
// and the other values are read as usual.
template <typename T>
T GameManager::RemoteValue(const char* key) const {
    if (!analytics) return T{};
    try {
        return analytics->GetRemoteConfigValue<T>(key);
    } catch (const SDK::Analytics::RemoteConfig::RemoteConfigError& error) {
        T fallback{};
        if (const auto* declared = analytics->GetRemoteConfigValueByKey(key)) {
            try {
                const SDK::Analytics::RemoteConfig::TypedValue value = declared->Value();
                if (const T* typed = std::get_if<T>(&value)) fallback = *typed;
            } catch (const SDK::Analytics::RemoteConfig::RemoteConfigError&) {
            }
        }
        Log::Error("GameManager: {0}; {1} keeps {2}", error.what(), key, fallback);
        return fallback;
    }
}

template int GameManager::RemoteValue<int>(const char* key) const;
template bool GameManager::RemoteValue<bool>(const char* key) const;

void GameManager::ApplyRemoteConfig() {
    const int interstitialTimeout = RemoteValue<int>("interstitial_timeout");
    const int rewardedTimeout = RemoteValue<int>("rewarded_timeout");
    const int firstInterstitialShow = RemoteValue<int>("first_interstitial_show");
    const int appReviewInitialLevel = RemoteValue<int>("app_review_initial_level");
    const bool hintRewardEnd = RemoteValue<bool>("hint_reward_end");
    const int appReviewRemindRate = RemoteValue<int>("app_review_remind_rate");
    const bool internetConnectionTest = RemoteValue<bool>("internet_connection_test");
    level_list_second = RemoteValue<int>("level_list_second");
    const int rateSpecialLevel = RemoteValue<int>("rate_special_level");

    const std::string summary = fmt::format(
        "interstitial_timeout {0}\nrewarded_timeout {1}\nfirst_interstitial_show {2}\napp_review_initial_level {3}\n"
        "hint_reward_end {4}\napp_review_remind_rate {5}\ninternet_connection_test {6}\nrate_special_level {7}\n"
        "level_list_second {8}\n",
        interstitialTimeout, rewardedTimeout, firstInterstitialShow, appReviewInitialLevel,
        engine::BoolText(hintRewardEnd), appReviewRemindRate, engine::BoolText(internetConnectionTest),
        rateSpecialLevel, level_list_second);
    reports_.SetCustomKey("remote_config", summary);
    Log::Info("Apply remote config:\n\n{0}", summary);

    config.InternetRequired = internetConnectionTest;
    levelToShowBonus = rateSpecialLevel;
    if (ads) {
        ads->SetInterstitialDelay(interstitialTimeout);
        ads->SetInterstitialAfterRewardedDelay(rewardedTimeout);
    }
    EnableInterstitialByConfig();
    SetLevels();
    SetRateLevels();
}

void GameManager::SetRateLevels() {
    reviewLevels = RateLevels(RemoteValue<int>("app_review_initial_level"), RemoteValue<int>("app_review_remind_rate"));
}
