#pragma once
// The console line of every advertising event, as the game's ad listener and the SDK's sample write
// them, subscribed in the controller's event order.
#include <functional>
#include <vector>

#include "platform/engine/Event.h"
#include "sdk/ads/AdsController.h"

namespace SDK::Monetization::Ads {

// `afterClose` and `afterLoaded` run after their event's line; empty: the line alone. The connections
// keep the subscriptions.
std::vector<engine::Connection> WriteAdEventLines(AdsController& ads,
                                                  std::function<void(const Placement&)> afterClose = {},
                                                  std::function<void(AdType)> afterLoaded = {});

}  // namespace SDK::Monetization::Ads
