/*
 * Answers from two independent lists whether an ad format may be shown. The enabled list admits
 * what it names, so an empty one refuses every format; the skip list excludes what it names, so an
 * empty one skips nothing. A format may stand in both, and neither answer looks at the other list.
 */
#include "sdk/ads/AdFormatFilter.h"

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "sdk/ads/AdsSettingsReader.h"

namespace SDK::Monetization::Ads {
namespace {

// Banner and MRec give "Banner,MRec"; an empty list gives "".
std::string JoinedNames(const std::vector<AdType>& types) {
    std::string names;
    for (AdType type : types) {
        if (!names.empty()) names += ',';
        names += AdTypeName(type);
    }
    return names;
}

}  // namespace

void AdFormatFilter::Read(const engine::SettingsSection& section) {
    ReadAdTypes(section, "enabledAd", enabled_);
    ReadAdTypes(section, "skipAd", skipped_);
}

bool AdFormatFilter::IsEnabled(AdType type) const {
    if (std::find(enabled_.begin(), enabled_.end(), type) != enabled_.end()) return true;
    engine::Log::Info("{0} is disabled!", AdTypeName(type));
    return false;
}

// The search comes first so that enabling a listed format adds no duplicate and disabling an
// absent one changes nothing.
void AdFormatFilter::Enable(AdType type, bool enable) {
    const auto found = std::find(enabled_.begin(), enabled_.end(), type);
    if (enable && found == enabled_.end()) enabled_.push_back(type);
    if (!enable && found != enabled_.end()) enabled_.erase(found);
}

bool AdFormatFilter::Skips(AdType type) const {
    if (std::find(skipped_.begin(), skipped_.end(), type) == skipped_.end()) return false;
    engine::Log::Info("OnAdSkiped: {0}, Skip ad types: {1}", Placement::kTypeName, JoinedNames(skipped_));
    return true;
}

}  // namespace SDK::Monetization::Ads
