/*
 * Boots a headless engine with the analytics router and the advertising controller, and puts a
 * fake mediation service between them and the test. Calls from the controller end up as text in
 * the fake's list, while the test plays the service's part by setting readiness and raising
 * notifications. Game time moves by stepping frames and the wall clock by a separate call, so
 * either can be tested without the other. A test first calls Start, then Load, Open and Close for
 * a unit. A restart keeps the folder, settings and clock but replaces the engine, the fake and the
 * controllers, so references taken earlier must not be used afterwards.
 */
#pragma once
// The advertising controller on a running engine, with an ad-mediation service the test drives by hand
// and a wall clock that moves only when told to (exact to the nanosecond).
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/ads/AdMediation.h"
#include "sdk/ads/AdProvider.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"
#include "support/TempFolder.h"

namespace testsupport {

// Records every call; notifications are raised by the test (Raise) as the service would raise them.
class FakeAdMediation : public engine::AdMediationService {
public:
    using engine::AdMediationService::Raise;
    // One text per command, in the order received. Queries such as IsAdReady or SdkConfiguration
    // leave no entry, so tests can compare the list exactly.
    std::vector<std::string> calls;
    std::map<std::string, bool> ready;  // by unit
    engine::AdvertisingIdInfo advertisingId{true, "device-ad-id", ""};
    std::string country = "DE";
    bool initialized = false;

    void SetHasUserConsent(bool consent) override { calls.push_back(std::string("consent ") + (consent ? "1" : "0")); }
    void SetSdkKey(const std::string& key) override { calls.push_back("key " + key); }
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override {
        calls.push_back("test_devices " + std::to_string(ids.size()));
    }
    // Only notes the request. The service stays uninitialised until the test calls
    // FinishInitialization, which lets a test examine the time in between.
    void InitializeSdk() override { calls.push_back("initialize"); }
    bool IsInitialized() const override { return initialized; }
    // Built anew on each call, so a country changed in mid-test is seen by the next reader.
    engine::AdSdkConfiguration SdkConfiguration() const override { return {country}; }
    void CreateBanner(const std::string& unit, engine::BannerPosition) override { calls.push_back("banner " + unit); }
    void SetBannerBackgroundColor(const std::string& unit, engine::Color c) override {
        // The four components are added into one number with six decimals; zero therefore means
        // transparent black.
        calls.push_back("color " + unit + " " + std::to_string(c.r + c.g + c.b + c.a));
    }
    void HideBanner(const std::string& unit) override { calls.push_back("hide_banner " + unit); }
    void HideMRec(const std::string& unit) override { calls.push_back("hide_mrec " + unit); }
    bool IsAdReady(engine::AdFormat, const std::string& unit) const override {
        // Looked up without inserting; a unit the test never mentioned is not ready.
        const auto found = ready.find(unit);
        return found != ready.end() && found->second;
    }
    void LoadAd(engine::AdFormat format, const std::string& unit) override {
        calls.push_back(std::string("load ") + engine::AdFormatName(format) + " " + unit);
    }
    void ShowAd(engine::AdFormat format, const std::string& unit) override {
        calls.push_back(std::string("show ") + engine::AdFormatName(format) + " " + unit);
    }
    void ShowMediationDebugger() override { calls.push_back("debugger"); }
    engine::AdvertisingIdInfo ReadAdvertisingId() override { return advertisingId; }
    float BannerHeightPixels() const override { return 0.0f; }

    void FinishInitialization() {
        // Set before the notification, so a handler that asks IsInitialized already gets true.
        initialized = true;
        Raise(sdkInitialized, {country});
    }
    // Compares whole entries: "load Rewarded u3" is found, the prefix "load" is not.
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    static engine::AdInfo Info(const std::string& unit, double revenue = 0.0) {
        return {unit, "", "TestNetwork", revenue};
    }
};

// Rewarded interstitial and MRec have empty unit ids, although the former has a placement and is
// enabled; a test that needs them supplies ids through its overrides. The empty skipAd is spelled
// as an array because empty braces would give a JSON null.
inline nlohmann::json DefaultAdsSettings() {
    return {
        {"provider", "ApplovinMAX"},
        {"isTest", false},
        {"initializeOnSetConsent", true},
        {"applovin",
         {{"apiKey", "test-key"},
          {"TestDevices", {"device-1", "device-2"}},
          {"appOpenId", "u-app-open"},
          {"interstitialId", "u-interstitial"},
          {"rewardedId", "u-rewarded"},
          {"rewardedInterstitialId", ""},
          {"bannerId", "u-banner"},
          {"mrecId", ""}}},
        {"appOpenAdDelay", 30},
        {"interstitialDelay", 60},
        {"rewardedDelay", 0},
        {"interstitialAfterRewardedDelay", 30},
        {"interstitialAfterAppOpenDelay", 0},
        {"placements",
         {{{"placement", "DefaultInterstitial"}, {"type", "Interstitial"}},
          {{"placement", "DefaultRewarded"}, {"type", "Rewarded"}},
          {{"placement", "DefaultBanner"}, {"type", "Banner"}},
          {{"placement", "DefaultAppOpen"}, {"type", "AppOpen"}},
          {{"placement", "DefaultRewardedInterstitial"}, {"type", "RewardedInterstitial"}}}},
        {"enabledAd", {"AppOpen", "Banner", "Interstitial", "Rewarded", "RewardedInterstitial"}},
        {"skipAd", nlohmann::json::array()},
        {"showWaitTimeout", 120},
    };
}

// The analytics router the world starts with.
struct AdsWorldAnalytics {
    bool debugKeys = false;
    // With false, the world is handed over while the router may still be starting.
    bool waitUntilInitialized = true;  // its start-up is over (and its lines cleared) before the test
};

class AdsWorld {
public:
    using Ads = SDK::Monetization::Ads::AdsController;
    using AdType = SDK::Monetization::Ads::AdType;
    static constexpr float kStep = 1.0f / 60.0f;

    // `ads` is merged over DefaultAdsSettings().
    explicit AdsWorld(const nlohmann::json& ads = nlohmann::json::object(), AdsWorldAnalytics analytics = {})
        : analytics_(analytics) {
        engine::Log::SetConsoleEnabled(false);
        // Defaults first, then the caller's values over them, so a test names only what it
        // changes. The fixed random seed keeps runs repeatable, and Boot comes last because it
        // reads the finished settings.
        nlohmann::json section = DefaultAdsSettings();
        if (ads.is_object()) engine::MergeSettings(section, ads);
        settings_ = {{"ads", section}, {"random", {{"seed", 7}}}};
        Boot();
    }
    ~AdsWorld() { Shutdown(); }

    // The next run of the game on the same data folder.
    void Restart() {
        Shutdown();
        Boot();
    }

    engine::Engine& engine() { return *engine_; }
    FakeAdMediation& sdk() { return *sdk_; }
    Ads& ads() { return *ads_; }
    // Needs a controller that already has a provider, since the pointer is dereferenced unchecked.
    SDK::Monetization::Ads::AdProvider& provider() { return *ads_->adProvider(); }

    // Consent, Initialize and the service's readiness, as the start-up scene and the service would.
    void Start(bool consent = true) {
        ads_->SetConsent(consent);
        ads_->Initialize();
        // Last, because it stands for the service's answer to the controller's Initialize.
        sdk_->FinishInitialization();
    }
    // Each step lasts kStep. Seconds, below, rounds to the nearest step: 0.02 s is 1.2 steps and
    // runs one, 1 s runs 60.
    void Frames(int n) { backend_->Steps(n); }
    // Frames of game time; the wall clock stays where it is.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }
    // Moves the wall clock by an exact number of milliseconds (back with a negative amount).
    void Clock(int64_t milliseconds) { now_ += std::chrono::milliseconds(milliseconds); }

    engine::AdFormatNotifications& Of(engine::AdFormat format) { return sdk_->Notifications(format); }
    // The ad of that unit becomes ready, and the service says so.
    void Load(engine::AdFormat format, const std::string& unit) {
        // Readiness is set before the event, so a handler that shows the ad at once finds it
        // ready.
        sdk_->ready[unit] = true;
        sdk_->Raise(Of(format).loaded, unit, FakeAdMediation::Info(unit));
    }
    void Open(engine::AdFormat format, const std::string& unit) {
        // An opened ad is used up, and Close does not restore it; the unit is ready again only
        // after another Load.
        sdk_->ready[unit] = false;
        sdk_->Raise(Of(format).displayed, unit, FakeAdMediation::Info(unit));
    }
    void Close(engine::AdFormat format, const std::string& unit) {
        sdk_->Raise(Of(format).hidden, unit, FakeAdMediation::Info(unit));
    }
    void Reward(engine::AdFormat format, const std::string& unit) {
        sdk_->Raise(Of(format).rewardReceived, unit, {"coins", 1}, FakeAdMediation::Info(unit));
    }

    static int Lines(engine::LogLevel level, const std::string& text) {
        int count = 0;
        // Level and text must both match exactly, and only lines since the last clearing of the
        // capture are counted.
        for (const auto& line : engine::Log::Captured()) count += line.level == level && line.text == text;
        return count;
    }
    static int Info(const std::string& text) { return Lines(engine::LogLevel::Info, text); }
    static int Warnings(const std::string& text) { return Lines(engine::LogLevel::Warning, text); }

private:
    void Boot() {
        engine::Log::ClearCapture();
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{folder_.path(), settings_});
        sdk_ = std::make_unique<FakeAdMediation>();
        // Registered before the controllers are created, so they meet the fake from the start.
        engine_->services().Use<engine::AdMediationService>(*sdk_);
        backend_ = std::make_unique<engine::HeadlessBackend>(*engine_, kStep);
        // Reads now_ at every query, so a call to Clock takes effect at once, without a frame.
        engine::WallClock::SetSource([this] { return now_; });
        auto* analytics = engine_->scene().CreateObject("Analytics")->AddComponent<SDK::Analytics::AnalyticsController>();
        analytics->DebugKeys = analytics_.debugKeys;
        analytics->Initialize();
        // Stops after 600 frames, ten seconds of game time, so a router that never finishes cannot
        // hang the test.
        for (int frame = 0; analytics_.waitUntilInitialized && !analytics->IsInitialized() && frame < 600; ++frame) {
            backend_->Step();
        }
        ads_ = engine_->scene().CreateObject("SDK")->AddComponent<Ads>();
        // Linked both ways: the controller gets the router, and the router gets the controller to
        // report on, with no purchase controller.
        ads_->UseAnalytics(analytics);
        analytics->ReportOn(ads_, nullptr);
        // Start-up lines are dropped here, so tests count only what they cause themselves.
        engine::Log::ClearCapture();
    }
    void Shutdown() {
        // The backend was built on the engine and goes first. The clock source is removed as well
        // because it captures this world.
        backend_.reset();
        engine_.reset();
        engine::WallClock::SetSource(nullptr);
    }

    TempFolder folder_;
    AdsWorldAnalytics analytics_;
    nlohmann::json settings_;
    // Declared before the engine, and replaced in Boot only after the old engine is gone, so the
    // service outlives the engine using it.
    std::unique_ptr<FakeAdMediation> sdk_;
    // A fixed start of 54 years of 365 days after the clock's epoch, the same in every run of the
    // tests. Boot leaves it alone, so time moved before a restart stays moved.
    engine::WallClock::TimePoint now_ = engine::WallClock::TimePoint(std::chrono::hours(24 * 365 * 54));
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
    Ads* ads_ = nullptr;
};

// A started controller whose interstitial, rewarded and app-open ads are loaded, its lines so far cleared.
struct StartedAdsWorld : AdsWorld {
    explicit StartedAdsWorld(const nlohmann::json& ads = nlohmann::json::object()) : AdsWorld(ads) {
        Start();
        // These ids must match the settings, so overrides that rename them do not suit this world.
        // The banner is not loaded here.
        for (auto [format, unit] : {std::pair{engine::AdFormat::Interstitial, "u-interstitial"},
                                    std::pair{engine::AdFormat::Rewarded, "u-rewarded"},
                                    std::pair{engine::AdFormat::AppOpen, "u-app-open"}}) {
            Load(format, unit);
        }
        // Boot cleared the capture before Start, so the lines from starting and loading are
        // cleared again.
        engine::Log::ClearCapture();
    }
};

}  // namespace testsupport
