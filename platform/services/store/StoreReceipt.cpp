#include "platform/services/store/StoreReceipt.h"

#include <array>

#include <nettle/base64.h>
#include <nettle/sha2.h>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

std::string Signature(const std::string& purchaseJson) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, purchaseJson.size(), reinterpret_cast<const uint8_t*>(purchaseJson.data()));
    std::array<uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    std::array<char, BASE64_ENCODE_RAW_LENGTH(SHA256_DIGEST_SIZE)> encoded{};
    base64_encode_raw(encoded.data(), digest.size(), digest.data());
    return std::string(encoded.data(), encoded.size());
}

// The member as a string, or empty when the document is not an object with such a string member.
std::optional<std::string> StringMember(const nlohmann::json& document, const char* name) {
    if (!document.is_object()) return std::nullopt;
    const auto found = document.find(name);
    if (found == document.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<int64_t> IntegerMember(const nlohmann::json& document, const char* name) {
    const auto found = document.find(name);
    if (found == document.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<int64_t>();
}

}  // namespace

std::string StoreReceipt::ToText() const {
    nlohmann::json purchase = {{"orderId", transactionId},
                               {"productId", productId},
                               {"productType", ProductTypeName(type)},
                               {"purchaseTime", purchaseTimeMs}};
    if (expiryTimeMs) purchase["expiryTime"] = *expiryTimeMs;
    const std::string purchaseJson = purchase.dump();
    const nlohmann::json payload = {{"Json", purchaseJson}, {"Signature", Signature(purchaseJson)}};
    return nlohmann::json{{"Store", kStoreName}, {"TransactionID", transactionId}, {"Payload", payload.dump()}}.dump();
}

std::optional<StoreReceipt> StoreReceipt::FromText(const std::string& text, const std::string& context) {
    const nlohmann::json receipt = ParseJson(text, "the store receipt of " + context).value_or(nullptr);
    const std::optional<std::string> payloadText = StringMember(receipt, "Payload");
    const nlohmann::json payload =
        payloadText ? ParseJson(*payloadText, "the receipt payload of " + context).value_or(nullptr) : nullptr;
    const std::optional<std::string> purchaseJson = StringMember(payload, "Json");
    const std::optional<std::string> signature = StringMember(payload, "Signature");
    if (!purchaseJson || !signature) {
        Log::Warning("Store receipt of {0} cannot be read; ignored", context);
        return std::nullopt;
    }
    if (*signature != Signature(*purchaseJson)) {
        Log::Warning("Store receipt of {0} does not match its signature; ignored", context);
        return std::nullopt;
    }
    const nlohmann::json purchase = ParseJson(*purchaseJson, "the purchase data of " + context).value_or(nullptr);
    const std::optional<std::string> orderId = StringMember(purchase, "orderId");
    const std::optional<std::string> productId = StringMember(purchase, "productId");
    const std::optional<std::string> typeName = StringMember(purchase, "productType");
    const std::optional<ProductType> type = typeName ? ParseProductType(*typeName) : std::nullopt;
    const std::optional<int64_t> purchaseTime = orderId ? IntegerMember(purchase, "purchaseTime") : std::nullopt;
    if (!orderId || !productId || !type || !purchaseTime) {
        Log::Warning("Store receipt of {0} has incomplete purchase data; ignored", context);
        return std::nullopt;
    }
    return StoreReceipt{*orderId, *productId, *type, *purchaseTime, IntegerMember(purchase, "expiryTime")};
}

}  // namespace engine
