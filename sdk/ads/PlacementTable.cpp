/*
 * Looks up configured placement records and keeps, per ad type, a pointer to the current one. Both
 * lookups return pointers into the same vector, and the map stores such pointers too, so they hold
 * only while that vector is not replaced or resized.
 */
#include "sdk/ads/PlacementTable.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace SDK::Monetization::Ads {

Placement* PlacementTable::Find(const std::string& name) {
    const auto found = std::find_if(placements_.begin(), placements_.end(),
                                    [&name](const Placement& p) { return p.placement == name; });
    if (found != placements_.end()) return &*found;
    engine::Log::Warning("Placement '" + name + "' not found!");
    return nullptr;
}

Placement* PlacementTable::Own(const Placement& placement) {
    for (Placement& p : placements_) {
        if (&p == &placement) return &p;
    }
    // A copy has a different address, so it is matched by name and type; among duplicates the
    // first wins.
    for (Placement& p : placements_) {
        if (p.placement == placement.placement && p.type == placement.type) return &p;
    }
    engine::Log::Warning("Ads: '{0}' is not one of the configured placements", placement.placement);
    return nullptr;
}

void PlacementTable::ResetCurrent(const std::vector<AdType>& types) {
    current_.clear();
    for (AdType type : types) current_[type] = nullptr;
}

Placement* PlacementTable::Current(AdType type) const {
    // Uses find because operator[] would insert an entry for a type that has none.
    const auto entry = current_.find(type);
    return entry != current_.end() ? entry->second : nullptr;
}

}  // namespace SDK::Monetization::Ads
