#pragma once
// Which ad formats may be shown and which are skipped: the controller's "enabledAd" and "skipAd" lists,
// each answer that refuses a format with its line.
#include <vector>

#include "sdk/ads/AdTypes.h"

namespace engine {
class SettingsSection;
}

namespace SDK::Monetization::Ads {

class AdFormatFilter {
public:
    const std::vector<AdType>& Enabled() const { return enabled_; }
    const std::vector<AdType>& Skipped() const { return skipped_; }
    // The lists from the section's "enabledAd" and "skipAd", each kept as it was when it cannot be read.
    void Read(const engine::SettingsSection& section);

    bool IsEnabled(AdType type) const;
    void Enable(AdType type, bool enable);
    bool Skips(AdType type) const;
    void SetSkipped(std::vector<AdType> types) { skipped_ = std::move(types); }

private:
    std::vector<AdType> enabled_;
    std::vector<AdType> skipped_;
};

}  // namespace SDK::Monetization::Ads
