/*
 * Passes gameplay, ad, error and purchase reports to the gameplay analytics library and brings
 * that library up. Initialize starts a coroutine that waits for Awake, initialises the library,
 * polls until it is ready or the time is up, and raises OnInitialize on success only. The report
 * methods translate their arguments and call the library at once, without asking whether it is
 * initialised. ListenTo turns the ads controller's events into ad and error reports, and the ad
 * unit remembered for an open rewarded ad links its opening, pauses and closing into one timing.
 */
#include "sdk/analytics/gameanalytics/GAController.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/FromChars.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/engine/Time.h"
#include "sdk/BuildSwitches.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/EventParametersJson.h"

namespace SDK::Analytics::Controllers {
namespace {

using Client = engine::GameplayAnalyticsClient;
using SDK::Monetization::Ads::AdsController;
using SDK::Monetization::Ads::Placement;
namespace Ads = SDK::Monetization::Ads;

Client& Library() { return engine::Service<Client>(); }

// Custom fields go out only with the custom features on.
std::optional<nlohmann::json> FieldsOf(const EventParameters& parameters, bool customFeatures) {
    if (!parameters || !customFeatures) return std::nullopt;
    return ParametersToJson(*parameters);
}

Client::ProgressionStatus StatusOf(ProgressionStatus status) {
    // Converts by number, so both enums must keep the same values for the same statuses;
    // reordering one would change the meaning without a compile error.
    return static_cast<Client::ProgressionStatus>(static_cast<int32_t>(status));
}

std::string Member(const nlohmann::json& object, const char* name) {
    const auto member = object.find(name);
    // A missing member and one that is not a string both read as empty text, so the FromJson
    // functions fail only when the text is no JSON object.
    return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

std::optional<nlohmann::json> ObjectIn(const std::string& text, const char* what) {
    std::optional<nlohmann::json> document = engine::ParseJson(text, what);
    // Valid JSON of another kind, such as an array or a number, gets the error below; text that
    // does not parse yields nothing here without a further message.
    if (document && document->is_object()) return document;
    if (document) engine::Log::Error("{0} is not a JSON object", what);
    return std::nullopt;
}

// How long the sequence waits for the service to take up its initialisation: the bound of every
// analytics start-up wait (the router warns about a bad value).
double InitTimeoutSeconds() {
    constexpr double kDefault = 30.0;
    const double seconds = engine::Setting<double>("/analytics/startupTimeoutSeconds", kDefault);
    // Zero, negative, infinite and NaN settings fall back to 30 seconds, so the wait in
    // InitializationSequence always has an end.
    return seconds > 0 && std::isfinite(seconds) ? seconds : kDefault;
}

}  // namespace

std::optional<GAController::Receipt> GAController::Receipt::FromJson(const std::string& text) {
    const std::optional<nlohmann::json> object = ObjectIn(text, "GA receipt");
    if (!object) return std::nullopt;
    return Receipt(Member(*object, "Store"), Member(*object, "TransactionID"), Member(*object, "Payload"));
}

std::optional<GAController::PayloadAndroid> GAController::PayloadAndroid::FromJson(const std::string& text) {
    const std::optional<nlohmann::json> object = ObjectIn(text, "GA receipt payload");
    if (!object) return std::nullopt;
    return PayloadAndroid(Member(*object, "Json"), Member(*object, "Signature"));
}

void GAController::Awake() {
    // The client library lives with the engine's services, so nothing else has to be placed here.
    addGAObject_ = true;
}

void GAController::Initialize(bool enableCustomFeatures) {
    // Once the library is up a further call changes nothing, not even the custom features switch.
    if (Library().IsInitialized()) return;
    customFeaturesEnabled_ = enableCustomFeatures;
    // A call made during the wait replaces the running sequence, so two of them cannot both raise
    // OnInitialize. After a time-out the same call starts a fresh attempt with a full wait.
    if (sequence_) StopCoroutine(sequence_);
    sequence_ = StartCoroutine(InitializationSequence());
}

bool GAController::IsInitialized() const { return Library().IsInitialized(); }

engine::Routine GAController::InitializationSequence() {
    // Awake may come after Initialize. This wait has no time limit of its own, since the deadline
    // is only set further down.
    if (!addGAObject_) {
        auto placed = engine::WaitUntil([this] { return addGAObject_; });
        co_await placed;
    }
    Library().Initialize();
#if SDK_ANALYTICS_GAMEANALYTICS_ILRD
    // The counter is cast to the enum, so the networks must be numbered from 0 without gaps up to
    // kImpressionNetworks.
    for (int network = 0; network < Client::kImpressionNetworks; ++network) {
        Library().SubscribeImpressionRevenue(static_cast<Client::ImpressionNetwork>(network));
    }
#endif
    // An absolute time, taken after the library was told to start: at 12 seconds with the default
    // of 30 the wait ends at 42.
    const double deadline = engine::Time::RealtimeSinceStartupAsDouble() + InitTimeoutSeconds();
    auto initialized = engine::WaitUntil(
        [deadline] { return Library().IsInitialized() || engine::Time::RealtimeSinceStartupAsDouble() >= deadline; });
    co_await initialized;
    // The wait ends for either reason, so the library is asked again; being ready right at the
    // deadline still counts as success. After a time-out OnInitialize is not raised.
    if (!Library().IsInitialized()) {
        engine::Log::Error("GA initialization timed out");
        co_return;
    }
    OnInitialize.Invoke();
}

void GAController::ReportDesignEvent(const std::string& key, float value, const EventParameters& parameters) {
    Library().AddDesignEvent(key, value, FieldsOf(parameters, customFeaturesEnabled_));
}

void GAController::ReportResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                                       const std::string& itemType, const std::string& itemId,
                                       const EventParameters& parameters) {
    // The flow type is cast by number, as in StatusOf, so the two enums must agree in their
    // values.
    Library().AddResourceEvent(static_cast<Client::ResourceFlowType>(static_cast<int32_t>(flow)), currency, amount,
                               itemType, itemId, FieldsOf(parameters, customFeaturesEnabled_));
}

// The overloads differ in how many progression levels they take and whether there is a score. What
// is left out goes as nullopt, which keeps a missing score apart from a score of 0.
void GAController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression) {
    Library().AddProgressionEvent(StatusOf(status), progression, std::nullopt, std::nullopt, std::nullopt);
}

void GAController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression, int score) {
    Library().AddProgressionEvent(StatusOf(status), progression, std::nullopt, std::nullopt, score);
}

void GAController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                          const std::string& progression2) {
    Library().AddProgressionEvent(StatusOf(status), progression1, progression2, std::nullopt, std::nullopt);
}

void GAController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                          const std::string& progression2, int score) {
    Library().AddProgressionEvent(StatusOf(status), progression1, progression2, std::nullopt, score);
}

void GAController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                          const std::string& progression2, const std::string& progression3) {
    Library().AddProgressionEvent(StatusOf(status), progression1, progression2, progression3, std::nullopt);
}

void GAController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                          const std::string& progression2, const std::string& progression3,
                                          int score) {
    Library().AddProgressionEvent(StatusOf(status), progression1, progression2, progression3, score);
}

void GAController::ReportAdEvent(AdAction action, AdType type, const std::string& source,
                                 const std::string& placement) {
    Library().AddAdEvent(action, type, source, placement);
}

void GAController::ReportErrorEvent(const std::string& error, ErrorSeverity severity) {
    Library().AddErrorEvent(severity, error);
}

// Turns a decimal text into whole cents, rounding down: "9.99" gives 999 and "1.999" gives 199.
// Text that is not entirely a number gives 0 with a warning, and an amount too large for 32 bits
// gives kOutOfRange.
int32_t GAController::CentsOf(const Decimal& price) {
    // What a 32-bit conversion makes of a value out of its range.
    constexpr int32_t kOutOfRange = std::numeric_limits<int32_t>::min();
    const char* begin = price.text.data();
    const char* end = begin + price.text.size();
    float amount = 0;
    const auto [at, error] = engine::FromChars(begin, end, amount);
    // The text is a number but does not fit a float. Reading it again as a double tells the two
    // cases apart: "1e-60" is below 1 and gives 0, "1e60" gives kOutOfRange.
    if (error == std::errc::result_out_of_range && at == end) {
        double magnitude = 0;
        engine::FromChars(begin, end, magnitude);
        return std::fabs(magnitude) < 1 ? 0 : kOutOfRange;  // too small for a float, or too large
    }
    // Requiring the parse to reach the end refuses text with something behind the number, such as
    // "9.99 USD".
    if (error != std::errc() || at != end) {
        engine::Log::Warning("GA price {0} is not a number; reporting 0 cents", price.text);
        return 0;
    }
    const float cents = std::floor(amount * 100.0f);
    constexpr float kLimit = 2147483648.0f;
    // The limit is 2^31, which a float holds exactly: -2^31 still fits an int32_t, 2^31 does not.
    // The negated form also catches NaN, for which both comparisons are false; casting such values
    // would be undefined behaviour.
    if (!(cents >= -kLimit && cents < kLimit)) return kOutOfRange;
    return static_cast<int32_t>(cents);
}

void GAController::ReportIAPRevenue(const Decimal& price, const std::string& currency, const std::string& itemType,
                                    const std::string& itemId, const std::string& cartType,
                                    const std::string& receipt) {
    // A price that cannot be read does not stop the report; it goes on with 0 cents.
    const int32_t amount = CentsOf(price);
    if (!receipt.empty()) {
        const std::optional<Receipt> read = Receipt::FromJson(receipt);
        if (!read) engine::Log::Warning("GA receipt of {0} is not a JSON object; it goes out without signature", itemId);
        const std::string signature = read ? read->Payload : std::string();
        Library().AddVerifiedBusinessEvent(currency, amount, itemType, itemId, cartType, receipt, signature);
    }
    Library().AddBusinessEvent(currency, amount, itemType, itemId, cartType);
}

// Types without a counterpart are still reported, as Undefined.
GAController::AdType GAController::ServiceAdType(Ads::AdType type) {
    switch (type) {
        case Ads::AdType::AppOpen: return AdType::AppOpen;
        case Ads::AdType::Banner: return AdType::Banner;
        case Ads::AdType::Interstitial: return AdType::Interstitial;
        case Ads::AdType::Rewarded: return AdType::RewardedVideo;
        default: return AdType::Undefined;
    }
}

void GAController::ListenTo(AdsController& ads) {
    // The old connections go first, so a second call leaves one set of handlers and not two. The
    // handlers keep a reference to `ads`, which must therefore outlive them.
    adConnections_.clear();
    // A failure becomes an error event of warning severity and not an ad event, so it does not
    // pass through ReportLifecycle.
    adConnections_.push_back(ads.OnError.Connect([this](Ads::AdType type, std::string message) {
        ReportErrorEvent(fmt::format("Ad {0} {1}", Ads::AdTypeName(type), message), ErrorSeverity::Warning);
    }));
    adConnections_.push_back(
        ads.OnLoaded.Connect([this, &ads](Ads::AdType type) { ReportLifecycle(ads, AdAction::Loaded, type); }));
    adConnections_.push_back(ads.OnClick.Connect(
        [this, &ads](const Placement& placement) { ReportLifecycle(ads, AdAction::Clicked, placement.type); }));
    adConnections_.push_back(ads.OnOpen.Connect([this, &ads](const Placement& placement) {
        // This Show carries no duration, as the ad has only just opened; for a rewarded ad
        // OnRewardedClose sends one with the time watched.
        ReportLifecycle(ads, AdAction::Show, placement.type);
        if (placement.type == Ads::AdType::Rewarded) OnRewardedOpen(ads);
    }));
    adConnections_.push_back(ads.OnClose.Connect([this, &ads](const Placement& placement) {
        if (placement.type == Ads::AdType::Rewarded) OnRewardedClose(ads);
    }));
    adConnections_.push_back(ads.OnRewarded.Connect(
        [this, &ads](const Placement& placement) { ReportLifecycle(ads, AdAction::RewardReceived, placement.type); }));
}

void GAController::ReportLifecycle(AdsController& ads, AdAction action, Ads::AdType type) {
    // Provider and ad unit are read from the controller as the event arrives, and the ad unit of
    // the type is sent rather than the name of the placement.
    ReportAdEvent(action, ServiceAdType(type), Ads::ProviderName(ads.provider), ads.GetAdUnit(type));
}

void GAController::OnRewardedOpen(AdsController& ads) {
    // Remembered because it is the timer's key: pausing, resuming and stopping must use the same
    // text even if GetAdUnit has a different answer by then. Non-empty also means that a rewarded
    // ad is being timed.
    currentRewardedVideoPlacement_ = ads.GetAdUnit(Ads::AdType::Rewarded);
    Library().StartTimer(currentRewardedVideoPlacement_);
}

// Only a rewarded ad that was seen opening is timed.
void GAController::OnRewardedClose(AdsController& ads) {
    if (currentRewardedVideoPlacement_.empty()) return;
    const int64_t elapsed = Library().StopTimer(currentRewardedVideoPlacement_);
    Library().AddAdEvent(AdAction::Show, AdType::RewardedVideo, Ads::ProviderName(ads.provider),
                         currentRewardedVideoPlacement_, elapsed);
    // Cleared once the timer has stopped, so a second close sends nothing and a later pause does
    // not touch the finished timer.
    currentRewardedVideoPlacement_.clear();
}

void GAController::OnApplicationPause(bool paused) {
    // Without a rewarded ad being timed there is nothing to pause. With one, the time the
    // application is away stays out of the result: 10 seconds watched, 30 away and 5 more watched
    // count as 15.
    if (currentRewardedVideoPlacement_.empty()) return;
    if (paused) {
        Library().PauseTimer(currentRewardedVideoPlacement_);
    } else {
        Library().ResumeTimer(currentRewardedVideoPlacement_);
    }
}

}  // namespace SDK::Analytics::Controllers
