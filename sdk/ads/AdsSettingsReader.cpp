/*
 * Reads the list and id parts of the advertising settings into the controller's own types. Lists
 * are built aside and replace the field only at the end, so a missing or wrongly typed setting
 * leaves the field as it was, while a single bad entry costs only itself. Both list readers share
 * TypeOf, so an ad type is written the same way in each.
 */
#include "sdk/ads/AdsSettingsReader.h"

#include <optional>
#include <string>

#include "platform/engine/Log.h"

namespace SDK::Monetization::Ads {

using engine::SettingsSection;
using nlohmann::json;

namespace {

// By member name or number.
std::optional<AdType> TypeOf(const json& item) {
    if (item.is_string()) return ParseAdType(item.get<std::string>());
    // The range is checked at 64 bits before narrowing: 4294967296 would otherwise turn into 0 and
    // pass as a valid type. A number with a fraction part, even 1.0, is not an integer here and is
    // refused.
    if (item.is_number_integer() && item.get<int64_t>() >= 0 && item.get<int64_t>() < int64_t(kAdTypes.size())) {
        return static_cast<AdType>(item.get<int>());
    }
    return std::nullopt;
}

}  // namespace

// An unknown ad type is left out with a warning.
void ReadAdTypes(const SettingsSection& section, const char* name, std::vector<AdType>& field) {
    const json* value = section.Member(name);
    if (!value) return;
    if (!value->is_array()) return section.WrongType(name);
    std::vector<AdType> read;
    for (const json& item : *value) {
        if (std::optional<AdType> type = TypeOf(item)) {
            read.push_back(*type);
        } else {
            engine::Log::Warning("Setting {0}/{1}: {2} is no ad type; left out", section.path(), name, item.dump());
        }
    }
    // An empty array, or one with only unknown types, empties the field; it does not keep the
    // former list.
    field = std::move(read);
}

// Each key is read on its own, so one bad id does not cost the others.
void ReadAdIds(const SettingsSection& section, const char* name, Settings& field) {
    const SettingsSection ids = section.Child(name);
    ids.Read("apiKey", field.apiKey);
    ids.Read("TestDevices", field.TestDevices);
    ids.Read("appOpenId", field.appOpenId);
    ids.Read("interstitialId", field.interstitialId);
    ids.Read("rewardedId", field.rewardedId);
    ids.Read("rewardedInterstitialId", field.rewardedInterstitialId);
    ids.Read("bannerId", field.bannerId);
    ids.Read("mrecId", field.mrecId);
    ids.Read("adapterDebug", field.adapterDebug);
}

// A placement without a name or a known type is left out with a warning.
void ReadPlacements(const SettingsSection& section, const char* name, std::vector<Placement>& field) {
    const json* value = section.Member(name);
    if (!value) return;
    if (!value->is_array()) return section.WrongType(name);
    std::vector<Placement> read;
    for (const json& item : *value) {
        // Indexing a const json object needs an existing key, hence the contains check first; an
        // item that is no object yields null here.
        const json* type = item.is_object() && item.contains("type") ? &item["type"] : nullptr;
        const std::optional<AdType> adType = type ? TypeOf(*type) : std::nullopt;
        // The order matters: an item that is no object has no adType, so the tests after it run
        // only on objects.
        if (!adType || !item.contains("placement") || !item["placement"].is_string()) {
            engine::Log::Warning("Setting {0}/{1}: {2} is no placement; left out", section.path(), name, item.dump());
            continue;
        }
        // Names are not compared, so duplicates are kept, in the order of the settings.
        read.push_back({item["placement"].get<std::string>(), *adType, {}});
    }
    field = std::move(read);
}


}  // namespace SDK::Monetization::Ads
