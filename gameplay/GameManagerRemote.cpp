// The remote tuning applied to the play loop at start-up.
#include <string>

#include "gameplay/GameManager.h"
#include "platform/engine/Log.h"
#include "sdk/ads/AdsController.h"

void GameManager::ApplyRemoteConfig() {
    // One snapshot feeds the fields, the reported key and the log line, so all three agree.
    const RemoteTuning::Values remote = remote_.Read();
    level_list_second = remote.levelListSecond;
    const std::string summary = RemoteTuning::Summary(remote);
    reports_.SetCustomKey("remote_config", summary);
    engine::Log::Info("Apply remote config:\n\n{0}", summary);

    config.InternetRequired = remote.internetConnectionTest;
    // Replaces the bonus cadence that the settings section supplied.
    levelToShowBonus = remote.rateSpecialLevel;
    // Without an ads controller the two delays are dropped and the other values still apply.
    if (ads) {
        ads->SetInterstitialDelay(remote.interstitialTimeout);
        ads->SetInterstitialAfterRewardedDelay(remote.rewardedTimeout);
    }
    EnableInterstitialByConfig();
    SetLevels();
    reviewLevels = remote_.ReviewLevels();
}
