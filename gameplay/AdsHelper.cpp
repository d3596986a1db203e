/*
 * Start subscribes callbacks to the ad controller and keeps their connections in connections_;
 * after that, work happens only when an ad event or a focus change arrives. The callbacks log, and
 * two of them also act: a close requests all placements again, and a loaded banner is shown and
 * reported. Both controllers are optional, so without ads nothing is subscribed or shown, and
 * without analytics Report does nothing.
 */
#include "gameplay/AdsHelper.h"

#include "gameplay/PrefsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"

using engine::Log;
using SDK::Monetization::Ads::AdType;
using SDK::Monetization::Ads::AdTypeName;
using SDK::Monetization::Ads::Placement;
using SDK::Monetization::Ads::Revenue;

void AdsHelper::Start() {
    // The ads pointer has to be set before Start runs, because the subscriptions are made only
    // here.
    if (!ads) return;
    connections_.push_back(ads->OnPaid.Connect([](const Placement* placement, const Revenue& revenue) {
        // The placement arrives as a pointer and may be null, in which case an empty name is
        // logged with the revenue.
        Log::Info("OnPaid {0} {1} {2}", placement ? Placement::kTypeName : "", revenue.value, revenue.currencyCode);
    }));
    connections_.push_back(ads->OnOpen.Connect([](const Placement& placement) {
        Log::Info("OnOnpen {0} {1}", AdTypeName(placement.type), placement.placement);
    }));
    // The controller requests every placement again right after this; formats already loading ignore one.
    connections_.push_back(ads->OnClose.Connect([this](const Placement& placement) {
        Log::Info("OnClose {0} {1}", AdTypeName(placement.type), placement.placement);
        ads->RequestAll();
    }));
    connections_.push_back(ads->OnLoaded.Connect([this](AdType type) {
        Log::Info("OnLoaded {0}", AdTypeName(type));
        // Other formats are not shown on loading; the app-open one, for example, waits for the
        // focus handler.
        if (type != AdType::Banner) return;
        ads->Show("DefaultBanner");
        Report("ad_banner_run");
    }));
    connections_.push_back(ads->OnError.Connect([](AdType type, const std::string& error) {
        Log::Warning("OnError {0} {1}", AdTypeName(type), error);
    }));
    connections_.push_back(ads->OnClick.Connect([](const Placement& placement) {
        Log::Info("OnClick {0} {1}", AdTypeName(placement.type), placement.placement);
    }));
    connections_.push_back(ads->OnGetNullPlacement.Connect([](const std::string& name) {
        Log::Error("OnAdError {0} GetNullPlacement", name);
    }));
    connections_.push_back(ads->OnGetNullCurrentPlacement.Connect([](AdType type) {
        Log::Error("OnAdError {0} GetNullCurrentPlacement", AdTypeName(type));
    }));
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
