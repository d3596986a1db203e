/*
 * Turns remote configuration keys into typed values that callers can use without handling errors.
 * Read and ReviewLevels both go through Value, which absorbs a failed read by falling back to the
 * declared default. Summary and RateLevels are pure functions of their arguments.
 */
#include "gameplay/RemoteTuning.h"

#include <limits>
#include <variant>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "sdk/analytics/AnalyticsController.h"

namespace {

constexpr int kRateReminders = 100;

}  // namespace

template <typename T>
T RemoteTuning::Value(const char* key) const {
    // Without a router the zero value comes back silently; only a failed read logs a line.
    if (!analytics_) return T{};
    try {
        return analytics_->GetRemoteConfigValue<T>(key);
    } catch (const SDK::Analytics::RemoteConfig::RemoteConfigError& error) {
        T fallback{};
        if (const auto* declared = analytics_->GetRemoteConfigValueByKey(key)) {
            try {
                const SDK::Analytics::RemoteConfig::TypedValue value = declared->Value();
                // The default counts only if it is held as exactly T: for a bool key read as int,
                // get_if gives null and the fallback stays 0. A default that throws ends the same
                // way, and the error below is still logged.
                if (const T* typed = std::get_if<T>(&value)) fallback = *typed;
            } catch (const SDK::Analytics::RemoteConfig::RemoteConfigError&) {
            }
        }
        engine::Log::Error("GameManager: {0}; {1} keeps {2}", error.what(), key, fallback);
        return fallback;
    }
}

// The template's body is visible only here, so a further type needs its own line or its callers
// will not link.
template int RemoteTuning::Value<int>(const char* key) const;
template bool RemoteTuning::Value<bool>(const char* key) const;

// One after the other: a value that cannot be read logs its line in this order.
RemoteTuning::Values RemoteTuning::Read() const {
    Values values{};
    values.interstitialTimeout = Value<int>("interstitial_timeout");
    values.rewardedTimeout = Value<int>("rewarded_timeout");
    values.firstInterstitialShow = Value<int>("first_interstitial_show");
    values.appReviewInitialLevel = Value<int>("app_review_initial_level");
    values.hintRewardEnd = Value<bool>("hint_reward_end");
    values.appReviewRemindRate = Value<int>("app_review_remind_rate");
    values.internetConnectionTest = Value<bool>("internet_connection_test");
    values.levelListSecond = Value<int>("level_list_second");
    values.rateSpecialLevel = Value<int>("rate_special_level");
    return values;
}

std::string RemoteTuning::Summary(const Values& v) {
    // The last two keys come in the opposite order to Read, so the arguments must follow the text,
    // not the struct.
    return fmt::format(
        "interstitial_timeout {0}\nrewarded_timeout {1}\nfirst_interstitial_show {2}\napp_review_initial_level {3}\n"
        "hint_reward_end {4}\napp_review_remind_rate {5}\ninternet_connection_test {6}\nrate_special_level {7}\n"
        "level_list_second {8}\n",
        v.interstitialTimeout, v.rewardedTimeout, v.firstInterstitialShow, v.appReviewInitialLevel,
        engine::BoolText(v.hintRewardEnd), v.appReviewRemindRate, engine::BoolText(v.internetConnectionTest),
        v.rateSpecialLevel, v.levelListSecond);
}

std::vector<int> RemoteTuning::ReviewLevels() const {
    return RateLevels(Value<int>("app_review_initial_level"), Value<int>("app_review_remind_rate"));
}

std::vector<int> RemoteTuning::RateLevels(int initial, int remind) {
    std::vector<int> positions{initial};
    // A distance of 0 would repeat one position, and a negative one would overflow the limit check
    // below.
    if (remind <= 0) return positions;
    // The room left is tested before adding, so the sum cannot overflow. Initial 5 and remind 10
    // give 5, 15, 25 and so on up to 1005.
    for (int k = 1; k <= kRateReminders && positions.back() <= std::numeric_limits<int>::max() - remind; ++k) {
        positions.push_back(positions.back() + remind);
    }
    return positions;
}
