#pragma once
// The receipt the local store hands out with an owned product. Its text is the JSON record
//   {"Store": "LocalStore", "TransactionID": "...", "Payload": "<payload JSON as text>"}
// whose payload is {"Json": "<purchase JSON as text>", "Signature": "<base64 SHA-256 of Json>"}; the
// purchase JSON holds orderId, productId, productType, purchaseTime and, for subscriptions, expiryTime
// (milliseconds since 1970).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/store/StoreTypes.h"

namespace engine {

struct StoreReceipt {
    std::string transactionId;
    std::string productId;  // the store-specific identifier
    ProductType type = ProductType::Consumable;
    int64_t purchaseTimeMs = 0;
    std::optional<int64_t> expiryTimeMs;  // subscriptions

    static constexpr const char* kStoreName = "LocalStore";

    std::string ToText() const;
    // Empty, with a warning line naming `context`, for text that is not such a receipt or whose
    // signature does not match its purchase data.
    static std::optional<StoreReceipt> FromText(const std::string& text, const std::string& context);
};

}  // namespace engine
