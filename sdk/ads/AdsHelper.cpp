/*
 * Ties the advertising controller's events to log lines, reloads and the banner, and app focus
 * changes to analytics. Start makes the connections and therefore needs ads to be set beforehand;
 * without it only a warning is written. Later focus changes reach OnApplicationFocus, which may
 * ask for an app-open ad and passes its event to Report.
 */
#include "sdk/ads/AdsHelper.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"

namespace SDK::Monetization::Ads {

void AdsHelper::Start() {
    if (!ads) {
        engine::Log::Warning("AdsHelper '{0}' has no advertising controller", name());
        return;
    }
    AdsController& a = *ads;
    // The connections are kept as a member because some of the handlers capture this, so the
    // helper must live as long as those are connected.
    connections_.push_back(a.OnPaid.Connect([](const Placement* placement, const Revenue& revenue) {
        engine::Log::Info("OnPaid {0} {1} {2}", placement ? Placement::kTypeName : "", revenue.value,
                          revenue.currencyCode);
    }));
    connections_.push_back(a.OnOpen.Connect([](const Placement& placement) {
        engine::Log::Info("OnOnpen {0} {1}", AdTypeName(placement.type), placement.placement);
    }));
    connections_.push_back(a.OnClose.Connect([this](const Placement& placement) {
        engine::Log::Info("OnClose {0} {1}", AdTypeName(placement.type), placement.placement);
        // Runs inside OnAdClose, before the controller starts its reward wait and makes its own
        // RequestAll.
        ads->RequestAll();
    }));
    connections_.push_back(a.OnLoaded.Connect([this](AdType type) {
        engine::Log::Info("OnLoaded {0}", AdTypeName(type));
        if (type != AdType::Banner) return;
        // The show still passes the controller's gate, so a disabled or removed banner stays
        // hidden, yet the event below is reported either way.
        ads->Show("DefaultBanner");
        Report("ad_banner_run");
    }));
    connections_.push_back(a.OnError.Connect([](AdType type, std::string error) {
        engine::Log::Warning("OnError {0} {1}", AdTypeName(type), error);
    }));
    connections_.push_back(a.OnClick.Connect([](const Placement& placement) {
        engine::Log::Info("OnClick {0} {1}", AdTypeName(placement.type), placement.placement);
    }));
    connections_.push_back(a.OnGetNullPlacement.Connect(
        [](std::string placement) { engine::Log::Error("OnAdError " + placement + " GetNullPlacement"); }));
    connections_.push_back(a.OnGetNullCurrentPlacement.Connect(
        [](AdType type) { engine::Log::Error("OnAdError {0} GetNullCurrentPlacement", AdTypeName(type)); }));
}

void AdsHelper::OnApplicationFocus(bool focused) {
    if (!focused) {
        Report("background_app");
        return;
    }
    // Without a stored session key no app-open ad is asked for, but the return to the app is still
    // reported.
    if (ads && engine::Prefs().HasKey(kGameSessionKey)) ads->Show("DefaultAppOpen");
    Report("foreground_app");
}

void AdsHelper::Report(const char* event) const {
    // An assigned router takes precedence over the shared instance. With neither, the event is
    // dropped silently.
    Analytics::AnalyticsController* router = analytics ? analytics : Analytics::AnalyticsController::Instance();
    if (router) router->ReportEvent(event);
}

}  // namespace SDK::Monetization::Ads
