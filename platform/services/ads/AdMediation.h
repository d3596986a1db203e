#pragma once
// An ad-mediation service: it is initialised with an account key and the user's consent, loads and
// shows ads of six formats per ad unit id, and reports what happened through per-format
// notifications. Notifications arrive on the main thread, never inside the call that caused them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace engine {

enum class AdFormat : int32_t { AppOpen, Banner, Interstitial, Rewarded, RewardedInterstitial, MRec };

inline constexpr std::array<AdFormat, 6> kAdFormats = {AdFormat::AppOpen,      AdFormat::Banner,
                                                       AdFormat::Interstitial, AdFormat::Rewarded,
                                                       AdFormat::RewardedInterstitial, AdFormat::MRec};
const char* AdFormatName(AdFormat format);  // "AppOpen", "Banner", ...
bool IsFullScreen(AdFormat format);         // every format but Banner and MRec

enum class BannerPosition { BottomCenter };

// What the service knows of one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;       // the format's name
    std::string networkName;  // the network that served it
    double revenue = 0.0;     // of this impression, in US dollars; 0 before it was shown
};

// The networks asked for one load, in order, with the answer each gave.
struct AdWaterfallInfo {
    struct NetworkResponse {
        std::string network;
        std::string answer;  // "filled", "no fill", ...
        int64_t latencyMillis = 0;
    };
    std::string name;
    std::string testName;
    std::vector<NetworkResponse> responses;
    int64_t latencyMillis = 0;

    std::string ToString() const;
};

struct AdErrorInfo {
    int code = 0;
    std::string message;
    std::optional<AdWaterfallInfo> waterfall;

    std::string ToString() const;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdSdkConfiguration {
    std::string countryCode;
};

// The device's advertising identifier, or why it could not be read.
struct AdvertisingIdInfo {
    bool available = false;
    std::string id;
    std::string error;
};

// The notifications of one format; each carries the ad unit id first. Not every format raises every
// one: banners and medium rectangles are never displayed or hidden as full-screen ads, only banners
// expand and collapse, only rewarded formats grant rewards.
// Only the service raises them (see AdMediationService::Raise).
class AdMediationService;
struct AdFormatNotifications {
    template <typename... Args>
    using Notification = OwnedEvent<AdMediationService, std::string, Args...>;
    Notification<AdInfo> loaded;
    Notification<AdErrorInfo> loadFailed;
    Notification<AdErrorInfo, AdInfo> displayFailed;
    Notification<AdInfo> displayed;
    Notification<AdInfo> hidden;
    Notification<AdInfo> clicked;
    Notification<AdInfo> revenuePaid;
    Notification<AdInfo> expanded;
    Notification<AdInfo> collapsed;
    Notification<AdReward, AdInfo> rewardReceived;
};

class AdMediationService {
public:
    virtual ~AdMediationService() = default;

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& advertisingIds) = 0;
    // Raises sdkInitialized once ready.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual AdSdkConfiguration SdkConfiguration() const = 0;

    virtual void CreateBanner(const std::string& adUnit, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnit, Color color) = 0;
    virtual void HideBanner(const std::string& adUnit) = 0;
    virtual void HideMRec(const std::string& adUnit) = 0;

    virtual bool IsAdReady(AdFormat format, const std::string& adUnit) const = 0;
    virtual void LoadAd(AdFormat format, const std::string& adUnit) = 0;
    virtual void ShowAd(AdFormat format, const std::string& adUnit) = 0;

    virtual void ShowMediationDebugger() = 0;
    // Read at once, on the calling thread, as the phone's advertising-id service answers.
    virtual AdvertisingIdInfo ReadAdvertisingId() = 0;
    // The height of the banner on screen, in screen pixels; 0 while none shows.
    virtual float BannerHeightPixels() const = 0;

    OwnedEvent<AdMediationService, AdSdkConfiguration> sdkInitialized;
    AdFormatNotifications& Notifications(AdFormat format) { return notifications_[static_cast<std::size_t>(format)]; }

protected:
    // The service implementation raises its notifications through this; everyone else only subscribes.
    template <typename... Args>
    static void Raise(const OwnedEvent<AdMediationService, Args...>& event, std::type_identity_t<Args>... args) {
        event.Invoke(std::move(args)...);
    }

private:
    std::array<AdFormatNotifications, kAdFormats.size()> notifications_;
};

}  // namespace engine
