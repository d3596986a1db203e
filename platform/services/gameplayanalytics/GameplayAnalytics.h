#pragma once
// The gameplay-analytics service's client library: design, progression, resource, error, ad and business
// events, named timers and the impression-level revenue listeners. Initialisation is asynchronous: the
// library reports that its initialisation has been called once it has taken it up. Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/MainThreadQueue.h"

namespace engine {

class GameplayAnalyticsClient {
public:
    // The service's own vocabularies; the numbers are what goes on the wire.
    enum class ProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
    enum class ResourceFlowType : int32_t { Undefined = 0, Source = 1, Sink = 2 };
    enum class ErrorSeverity : int32_t { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };
    enum class AdAction : int32_t { Undefined = 0, Loaded = 1, Clicked = 2, Show = 3, RewardReceived = 4 };
    enum class AdType : int32_t { Undefined = 0, AppOpen = 1, Banner = 2, Interstitial = 3, RewardedVideo = 4 };
    // The mediation networks whose impression-level revenue the library can listen to.
    enum class ImpressionNetwork : int32_t { ApplovinMAX = 0, AdMob = 1, Ironsource = 2, CleverAds = 3, LocalMediation = 4 };
    static constexpr int kImpressionNetworks = 5;

    virtual ~GameplayAnalyticsClient() = default;

    virtual void Initialize() = 0;
    // Whether the library has taken up its initialisation.
    virtual bool IsInitialized() const = 0;
    virtual void SubscribeImpressionRevenue(ImpressionNetwork network) = 0;

    // `fields`: custom fields (an object), or none.
    virtual void AddDesignEvent(const std::string& eventId, float value,
                                const std::optional<nlohmann::json>& fields = std::nullopt, bool mergeFields = false) = 0;
    // One to three progression levels, from the widest; the score only when given.
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                     const std::optional<std::string>& progression2,
                                     const std::optional<std::string>& progression3,
                                     std::optional<int32_t> score) = 0;
    virtual void AddResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId,
                                  const std::optional<nlohmann::json>& fields = std::nullopt,
                                  bool mergeFields = false) = 0;
    virtual void AddErrorEvent(ErrorSeverity severity, const std::string& message) = 0;
    // `durationMs` only for the timed form.
    virtual void AddAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement,
                            std::optional<int64_t> durationMs = std::nullopt) = 0;
    // `amount` in cents.
    virtual void AddBusinessEvent(const std::string& currency, int32_t amount, const std::string& itemType,
                                  const std::string& itemId, const std::string& cartType) = 0;
    // The store-verified form, with the store's receipt and its signature.
    virtual void AddVerifiedBusinessEvent(const std::string& currency, int32_t amount, const std::string& itemType,
                                          const std::string& itemId, const std::string& cartType,
                                          const std::string& receipt, const std::string& signature) = 0;

    // Named timers of local wall-clock time; a paused timer does not count.
    virtual void StartTimer(const std::string& name) = 0;
    virtual void PauseTimer(const std::string& name) = 0;
    virtual void ResumeTimer(const std::string& name) = 0;
    // The time counted, in milliseconds; the timer is gone afterwards. 0 for a timer that is not running.
    virtual int64_t StopTimer(const std::string& name) = 0;
};

const char* ProgressionStatusName(GameplayAnalyticsClient::ProgressionStatus status);
const char* ResourceFlowTypeName(GameplayAnalyticsClient::ResourceFlowType flow);
const char* ErrorSeverityName(GameplayAnalyticsClient::ErrorSeverity severity);
const char* AdActionName(GameplayAnalyticsClient::AdAction action);
const char* AdTypeName(GameplayAnalyticsClient::AdType type);
const char* ImpressionNetworkName(GameplayAnalyticsClient::ImpressionNetwork network);

// The local stand-in. Every event is appended to the event log as the library sent it (service
// "gameplay-analytics"; kinds "design", "progression", "resource", "error", "ad", "business"). Events
// reach the log only once the initialisation has been taken up, as the service drops earlier ones; the
// initialisation is taken up after `initLatencySeconds` of real time, or never when `initFails`.
class LocalGameplayAnalytics : public GameplayAnalyticsClient {
public:
    struct Behaviour {
        float initLatencySeconds = 0.1f;
        bool initFails = false;

        // From "/gameplayAnalytics/initLatencySeconds" and "/gameplayAnalytics/initFails" of the settings
        // file; a negative latency means the default, with a warning.
        static Behaviour FromSettings();
    };

    LocalGameplayAnalytics() = default;
    explicit LocalGameplayAnalytics(Behaviour behaviour) : behaviour(behaviour) {}

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void SubscribeImpressionRevenue(ImpressionNetwork network) override;

    void AddDesignEvent(const std::string& eventId, float value, const std::optional<nlohmann::json>& fields,
                        bool mergeFields) override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                             const std::optional<std::string>& progression2,
                             const std::optional<std::string>& progression3, std::optional<int32_t> score) override;
    void AddResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId,
                          const std::optional<nlohmann::json>& fields, bool mergeFields) override;
    void AddErrorEvent(ErrorSeverity severity, const std::string& message) override;
    void AddAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement,
                    std::optional<int64_t> durationMs) override;
    void AddBusinessEvent(const std::string& currency, int32_t amount, const std::string& itemType,
                          const std::string& itemId, const std::string& cartType) override;
    void AddVerifiedBusinessEvent(const std::string& currency, int32_t amount, const std::string& itemType,
                                  const std::string& itemId, const std::string& cartType, const std::string& receipt,
                                  const std::string& signature) override;

    void StartTimer(const std::string& name) override;
    void PauseTimer(const std::string& name) override;
    void ResumeTimer(const std::string& name) override;
    int64_t StopTimer(const std::string& name) override;

    Behaviour behaviour;
    int InitializeCalls() const { return initializeCalls_; }
    const std::set<ImpressionNetwork>& ImpressionListeners() const { return impressionListeners_; }
    bool TimerRunning(const std::string& name) const { return timers_.contains(name); }
    bool TimerPaused(const std::string& name) const;

private:
    struct Timer {
        double countedSeconds = 0;
        std::optional<double> runningSince;  // wall-clock seconds; empty while paused
    };
    void Send(const char* kind, std::string name, nlohmann::json params);
    void TakeUpInitialization();

    bool initialized_ = false;
    bool initializing_ = false;
    int initializeCalls_ = 0;
    std::set<ImpressionNetwork> impressionListeners_;
    std::map<std::string, Timer> timers_;
    Lifetime lifetime_;
};

}  // namespace engine
