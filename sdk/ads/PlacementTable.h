#pragma once
// The configured placements and, per initialised format, the placement of its latest request or show.
// Records are handed out by pointer, so the list is only replaced before they are.
#include <map>
#include <string>
#include <vector>

#include "sdk/ads/AdTypes.h"

namespace SDK::Monetization::Ads {

class PlacementTable {
public:
    const std::vector<Placement>& All() const { return placements_; }
    void Replace(std::vector<Placement> placements) { placements_ = std::move(placements); }
    // The record of that name, or null with a warning line.
    Placement* Find(const std::string& name);
    // The configured record the caller means: the same record, or the one of the same name and type;
    // null with a warning line.
    Placement* Own(const Placement& placement);

    // The formats the adapter started, each without a current placement yet.
    void ResetCurrent(const std::vector<AdType>& types);
    void SetCurrent(Placement& placement) { current_[placement.type] = &placement; }
    // Null for a format without one.
    Placement* Current(AdType type) const;

private:
    std::vector<Placement> placements_;
    std::map<AdType, Placement*> current_;
};

}  // namespace SDK::Monetization::Ads
