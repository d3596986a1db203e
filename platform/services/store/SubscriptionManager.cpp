#include <chrono>

#include "platform/engine/Time.h"
#include "platform/services/store/StorePurchasing.h"
#include "platform/services/store/StoreReceipt.h"

namespace engine {

SubscriptionManager::SubscriptionManager(const StoreProduct& product, std::string introductoryPriceJson)
    : product_(product), introductoryPriceJson_(std::move(introductoryPriceJson)) {}

SubscriptionManager::SubscriptionInfo SubscriptionManager::GetSubscriptionInfo() const {
    if (product_.definition.type != ProductType::Subscription || !product_.hasReceipt()) return {};
    const std::optional<StoreReceipt> receipt = StoreReceipt::FromText(product_.receipt, product_.definition.id);
    if (!receipt || !receipt->expiryTimeMs) return {};
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::Now().time_since_epoch()).count();
    const bool active = now < *receipt->expiryTimeMs;
    return {active ? SubscriptionResult::True : SubscriptionResult::False,
            active ? SubscriptionResult::False : SubscriptionResult::True};
}

}  // namespace engine
