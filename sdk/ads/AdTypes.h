#pragma once
// The vocabulary of advertising: ad formats, the named placement the game asks for, the paid
// impression record and the mediation service's identifiers.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SDK::Monetization::Ads {

enum class AdType : int32_t {
    AppOpen = 0,
    Banner = 1,
    Interstitial = 2,
    Rewarded = 3,
    RewardedInterstitial = 4,
    MRec = 5,
};

inline constexpr std::array<AdType, 6> kAdTypes = {AdType::AppOpen,  AdType::Banner,
                                                   AdType::Interstitial, AdType::Rewarded,
                                                   AdType::RewardedInterstitial, AdType::MRec};

inline constexpr std::array<const char*, 6> kAdTypeNames = {"AppOpen",  "Banner",
                                                           "Interstitial", "Rewarded",
                                                           "RewardedInterstitial", "MRec"};

// The member's name ("AppOpen", ...); a value outside the enumeration prints as its number.
inline std::string AdTypeName(AdType type) {
    const auto index = static_cast<int32_t>(type);
    if (index >= 0 && index < static_cast<int32_t>(kAdTypeNames.size())) return kAdTypeNames[index];
    return std::to_string(index);
}
inline std::optional<AdType> ParseAdType(std::string_view name) {
    for (std::size_t i = 0; i < kAdTypeNames.size(); ++i) {
        if (name == kAdTypeNames[i]) return static_cast<AdType>(i);
    }
    return std::nullopt;
}
// Interstitial, Rewarded, RewardedInterstitial and MRec: the formats that open the app-open window.
inline bool IsTypeTwoOrAbove(AdType type) { return static_cast<int32_t>(type) >= 2; }
inline bool IsRewardedType(AdType type) { return type == AdType::Rewarded || type == AdType::RewardedInterstitial; }

// A named placement. Records are identified by object identity: the controller hands out references
// into its configured list, and the same placement is the same record.
struct Placement {
    using DateTime = std::chrono::system_clock::time_point;

    // How a placement record prints as a whole in log lines.
    static constexpr const char* kTypeName = "SDK.Monetization.Ads.Placement";

    std::string placement;  // the name the game asks for; compared exactly
    AdType type = AdType::AppOpen;
    DateTime lastShow{};    // local time of the latest close; no rule reads it
};

// One paid impression.
struct Revenue {
    std::string provider;
    std::string adUnit;
    std::string placement;
    std::string countryCode;
    std::string network;
    double value = 0.0;
    std::string currencyCode;
};

// The mediation service's identifiers for one platform. An empty unit id means the format is unused.
struct Settings {
    std::string apiKey;
    std::vector<std::string> TestDevices;
    std::string appOpenId;
    std::string interstitialId;
    std::string rewardedId;
    std::string rewardedInterstitialId;
    std::string bannerId;
    std::string mrecId;
    bool adapterDebug = false;

    const std::string& ApiKey() const { return apiKey; }
    const std::string& AppOpenId() const { return appOpenId; }
    const std::string& InterstitialId() const { return interstitialId; }
    const std::string& RewardedId() const { return rewardedId; }
    const std::string& RewardedInterstitialId() const { return rewardedInterstitialId; }
    const std::string& BannerId() const { return bannerId; }
    const std::string& MrecId() const { return mrecId; }
    bool AdapterDebug() const { return adapterDebug; }
};

}  // namespace SDK::Monetization::Ads
