#pragma once
// The SDK controllers the game reaches, declared for headers that only hold pointers to them.
namespace SDK::Analytics {
class AnalyticsController;
}
namespace SDK::Monetization::Ads {
class AdsController;
}
namespace SDK::Monetization::IAP {
class IAPController;
}
