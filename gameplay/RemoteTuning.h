#pragma once
// The game's remote tuning: the typed values the analytics router serves (the remote ones once fetched,
// else the declared defaults), the nine read at start-up with their summary, and the rate prompt positions
// they give.
#include <string>
#include <vector>

#include "gameplay/SdkControllerDeclarations.h"

class RemoteTuning {
public:
    struct Values {
        int interstitialTimeout;
        int rewardedTimeout;
        int firstInterstitialShow;
        int appReviewInitialLevel;
        bool hintRewardEnd;
        int appReviewRemindRate;
        bool internetConnectionTest;
        int levelListSecond;
        int rateSpecialLevel;
    };

    // The router the values come from; none: every value is zero or false.
    void Use(SDK::Analytics::AnalyticsController* analytics) { analytics_ = analytics; }

    // A value that cannot be read as T keeps the declared default (zero or false when that cannot be read
    // either), with a line; T is int or bool.
    template <typename T>
    T Value(const char* key) const;
    // The nine start-up values, read in their order.
    Values Read() const;
    // The "remote_config" text: one "key value" line each.
    static std::string Summary(const Values& values);

    // The rate prompt positions of the remote "app_review_initial_level" and "app_review_remind_rate".
    std::vector<int> ReviewLevels() const;
    // The rate prompt positions: `initial`, then, when `remind` > 0, 100 more at that distance; the series
    // stops early rather than pass the integer range.
    static std::vector<int> RateLevels(int initial, int remind);

private:
    SDK::Analytics::AnalyticsController* analytics_ = nullptr;
};
