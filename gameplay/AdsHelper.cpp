#include "gameplay/AdsHelper.h"

#include "gameplay/PrefsKeys.h"
#include "platform/engine/Engine.h"
#include "sdk/ads/AdEventLines.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"

using SDK::Monetization::Ads::AdType;

void AdsHelper::Start() {
    if (!ads) return;
    // The controller requests every placement again right after this; formats already loading ignore one.
    connections_ = SDK::Monetization::Ads::WriteAdEventLines(
        *ads, [this](const SDK::Monetization::Ads::Placement&) { ads->RequestAll(); },
        [this](AdType type) {
            if (type != AdType::Banner) return;
            ads->Show("DefaultBanner");
            Report("ad_banner_run");
        });
}

// Before the game has ever started its main scene there is no app-open advertisement to show.
void AdsHelper::OnApplicationFocus(bool focused) {
    if (focused) {
        // The stored session key decides only whether the advertisement is shown; the foreground
        // event below is reported either way.
        if (ads && engine::Prefs().HasKey(PrefsKeys::GameSession)) ads->Show("DefaultAppOpen");
        Report("foreground_app");
    } else {
        Report("background_app");
    }
}

void AdsHelper::Report(const char* event) const {
    if (analytics) analytics->ReportEvent(event);
}
