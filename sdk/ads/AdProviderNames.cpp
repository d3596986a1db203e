/*
 * Translates between the provider enumeration and its names through one table, so reading a
 * setting and printing a provider cannot disagree. Both directions fall back to None when the
 * table has no match.
 */
#include <array>
#include <utility>

#include "platform/engine/Log.h"
#include "sdk/ads/AdsController.h"

namespace SDK::Monetization::Ads {
namespace {

// Each provider's name in settings and lines.
constexpr std::array<std::pair<AdsController::Provider, const char*>, 5> kProviders = {{
    {AdsController::Provider::None, "None"},
    {AdsController::Provider::AdMob, "AdMob"},
    {AdsController::Provider::Ironsource, "Ironsource"},
    {AdsController::Provider::CleverAds, "CleverAds"},
    {AdsController::Provider::ApplovinMAX, "ApplovinMAX"},
}};

}  // namespace

AdsController::Provider ProviderSetting(const nlohmann::json& adsSettings) {
    // An absent setting means None without a warning. The test also has to come before the lookup
    // below, because operator[] on a const JSON object requires the key to exist.
    if (!adsSettings.is_object() || !adsSettings.contains("provider")) return AdsController::Provider::None;
    const nlohmann::json& value = adsSettings["provider"];
    for (const auto& [provider, name] : kProviders) {
        // The setting may be the exact, case-sensitive name or the enumeration's integer value;
        // "admob" matches nothing and ends in the warning.
        if ((value.is_string() && value.get<std::string>() == name) ||
            (value.is_number_integer() && value.get<int>() == static_cast<int>(provider))) {
            return provider;
        }
    }
    engine::Log::Warning("Setting /ads/provider {0} names no provider; using None", value.dump());
    return AdsController::Provider::None;
}

// The returned text is a string literal, so callers may keep the pointer.
const char* ProviderName(AdsController::Provider provider) {
    for (const auto& [value, name] : kProviders) {
        if (value == provider) return name;
    }
    return "None";
}

}  // namespace SDK::Monetization::Ads
