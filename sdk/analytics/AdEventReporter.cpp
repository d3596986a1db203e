/*
 * Turns the advertising controller's notifications into router events and recognises the keys they
 * produce. ListenTo fills the router's map of type names, which both the reporting closure and
 * IsAdEventKey read; while that map is unset, no key counts as an ad event.
 */
#include "sdk/analytics/AdEventReporter.h"

#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"

namespace SDK::Analytics {
namespace {

using Monetization::Ads::AdType;
using Monetization::Ads::Placement;

// Must contain each action that ListenTo reports, or IsAdEventKey would not recognise its key.
constexpr const char* kActions[] = {"upload", "run", "click", "end", "error"};

}  // namespace

void AdEventReporter::ListenTo(Monetization::Ads::AdsController& ads) {
    router_.debugAdEventKeys = std::map<AdType, std::string>{
        {AdType::AppOpen, "app_open"}, {AdType::Banner, "banner"},
        {AdType::Interstitial, "interstitial"}, {AdType::Rewarded, "rewarded"},
        {AdType::RewardedInterstitial, "rewarded_interstitial"}, {AdType::MRec, "mrec"},
    };
    // A loaded rewarded ad, for example, gives "ad_rewarded_upload". A type missing from the map
    // is silently not reported.
    auto report = [this](AdType type, const char* action, EventParameters parameters = std::nullopt) {
        const auto name = router_.debugAdEventKeys->find(type);
        if (name == router_.debugAdEventKeys->end()) return;
        router_.ReportEvent(true, "ad_" + name->second + "_" + action, std::move(parameters));
    };
    connections_.clear();
    connections_.push_back(ads.OnLoaded.Connect([report](AdType type) { report(type, "upload"); }));
    connections_.push_back(ads.OnOpen.Connect([report](const Placement& p) { report(p.type, "run"); }));
    connections_.push_back(ads.OnClick.Connect([report](const Placement& p) { report(p.type, "click"); }));
    connections_.push_back(ads.OnClose.Connect([report](const Placement& p) { report(p.type, "end"); }));
    connections_.push_back(ads.OnError.Connect([report](AdType type, const std::string& message) {
        report(type, "error", ParameterList{{"error", message}});
    }));
}

bool AdEventReporter::IsAdEventKey(const std::string& key) const {
    if (!router_.debugAdEventKeys || !key.starts_with("ad_")) return false;
    // Compares whole keys instead of splitting at underscores, since type names contain them:
    // "ad_rewarded_interstitial_run" matches, "ad_banner_show" does not.
    for (const auto& [type, name] : *router_.debugAdEventKeys) {
        for (const char* action : kActions) {
            if (key == "ad_" + name + "_" + action) return true;
        }
    }
    return false;
}

}  // namespace SDK::Analytics
