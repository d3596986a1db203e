#pragma once
// The local ad network: an ad-mediation service of our own that behaves, as the game sees it, like a
// real one. Loads answer after a latency, fill by a seeded draw or fail as configured; a full-screen ad
// is an overlay above everything that takes all input (AdCloseButton, AdClickArea) and shows its format,
// unit and a countdown; rewarded ads grant their reward before the close, some seconds after it, or
// never; every impression pays revenue; the banner is a strip at the bottom that refreshes itself.
// Every step goes to the event log (service "ads"); every notification is posted to the main thread
// with the network as its owner, never raised inside the call that caused it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/MainThreadQueue.h"
#include "platform/services/ads/AdAnswerQueue.h"
#include "platform/services/ads/AdMediation.h"
#include "platform/services/ads/AdNetworkBehaviour.h"
#include "platform/services/ads/AdStrip.h"
#include "platform/services/ads/FullScreenAd.h"

namespace engine {

class AdView;

class LocalAdNetwork : public AdMediationService {
public:
    using RewardTiming = AdRewardTiming;
    using FormatBehaviour = AdFormatBehaviour;
    using Behaviour = AdNetworkBehaviour;

    static constexpr int kNoFillCode = 204;
    static constexpr int kLoadErrorCode = -1;
    static constexpr int kDisplayErrorCode = -2;
    static constexpr int kNotReadyCode = -24;
    static constexpr int kAlreadyShowingCode = -23;
    static constexpr int kSortingOrder = 32000;  // above every canvas of the game

    LocalAdNetwork();
    explicit LocalAdNetwork(Behaviour behaviour);
    ~LocalAdNetwork() override;

    void SetHasUserConsent(bool consent) override;
    void SetSdkKey(const std::string& sdkKey) override;
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& advertisingIds) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    AdSdkConfiguration SdkConfiguration() const override { return {behaviour.countryCode}; }

    void CreateBanner(const std::string& adUnit, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnit, Color color) override;
    void HideBanner(const std::string& adUnit) override;
    void HideMRec(const std::string& adUnit) override;

    bool IsAdReady(AdFormat format, const std::string& adUnit) const override;
    void LoadAd(AdFormat format, const std::string& adUnit) override;
    void ShowAd(AdFormat format, const std::string& adUnit) override;

    void ShowMediationDebugger() override;
    AdvertisingIdInfo ReadAdvertisingId() override;
    float BannerHeightPixels() const override;

    Behaviour behaviour;

    // What the network was told, for tests and the dump.
    bool consent() const { return consent_; }
    const std::vector<std::string>& testDevices() const { return testDevices_; }
    int LoadCount(const std::string& adUnit) const;
    bool IsShowingFullScreen() const { return showing_.has_value(); }
    bool IsBannerVisible() const;

    // Closes the full-screen ad as its close button does (autoplay and tests without a pointer).
    void CloseFullScreen();
    // Taps the ad on screen: the full-screen ad's click area, or the banner.
    void ClickAd(AdFormat format);

    // Called by a view when the scene removes it.
    void ViewGone(const AdView* view);

private:
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        bool loading = false;
        bool loaded = false;
        int loads = 0;
        AdInfo ad;
    };

    double Now() const;
    // Runs `run` from the main-thread queue once `seconds` of real time have passed (0: the next frame).
    void After(double seconds, std::function<void()> run);
    void EnsureTicking();
    void Tick();
    void Record(const std::string& kind, const std::string& name, nlohmann::json params = nlohmann::json::object());
    // An ad's notification and its event-log row, posted for the next frame.
    using AdNotification = AdFormatNotifications::Notification<AdInfo> AdFormatNotifications::*;
    void Announce(const char* kind, AdNotification which, AdFormat format, const std::string& adUnit, const AdInfo& ad);
    void GrantReward(double seconds, AdFormat format, const std::string& adUnit, const AdInfo& ad);

    Unit& UnitFor(AdFormat format, const std::string& adUnit);
    void FinishLoad(AdFormat format, const std::string& adUnit, bool filled);
    AdWaterfallInfo Waterfall(const FormatBehaviour& format, bool filled) const;

    void OpenFullScreen(AdFormat format, const std::string& adUnit, AdInfo ad, bool landingPage);
    void TickFullScreen();
    void FinishClose(const FullScreenAd& closed);
    void SetFocus(bool focused);

    AdStrip& StripFor(AdFormat format) { return format == AdFormat::MRec ? mrec_ : banner_; }
    void MakeStripView(AdFormat format);
    void ShowStrip(AdFormat format);
    void HideStrip(AdFormat format, const std::string& adUnit);
    void ShowCreative(AdFormat format);
    void TickBanner();
    void PayImpression(AdFormat format, const std::string& adUnit, AdInfo ad);

    bool consent_ = false;
    std::string sdkKey_;
    std::vector<std::string> testDevices_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::map<std::string, Unit> units_;
    std::optional<FullScreenAd> showing_;
    AdStrip banner_{AdStripView::Kind::Banner};
    AdStrip mrec_{AdStripView::Kind::MRec};
    AdAnswerQueue answers_;
    bool ticking_ = false;
    Connection sdkInitializedForBanner_;
    Lifetime lifetime_;
};

}  // namespace engine
