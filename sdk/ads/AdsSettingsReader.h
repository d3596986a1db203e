#pragma once
// Readers of the lists and id sets of an "ads" settings section. Each leaves the field as it was when
// the member is absent or of the wrong type (with the section's warning), and leaves out, with a
// warning, an entry it cannot read.
#include <vector>

#include "platform/services/SettingsSection.h"
#include "sdk/ads/AdTypes.h"

namespace SDK::Monetization::Ads {

// Ad types by member name or number.
void ReadAdTypes(const engine::SettingsSection& section, const char* name, std::vector<AdType>& field);
void ReadAdIds(const engine::SettingsSection& section, const char* name, Settings& field);
// Placements need a name and a known type.
void ReadPlacements(const engine::SettingsSection& section, const char* name, std::vector<Placement>& field);

}  // namespace SDK::Monetization::Ads
