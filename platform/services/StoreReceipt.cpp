#include "platform/services/StoreReceipt.h"

#include <array>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

std::string Signature(const std::string& purchaseJson) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(purchaseJson.data()), purchaseJson.size(), digest.data());
    std::array<unsigned char, 4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1> encoded{};
    const int length = EVP_EncodeBlock(encoded.data(), digest.data(), static_cast<int>(digest.size()));
    return std::string(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(length));
}

// The member as a string, or empty when the document is not an object with such a string member.
std::optional<std::string> StringMember(const nlohmann::json& document, const char* name) {
    if (!document.is_object()) return std::nullopt;
    const auto found = document.find(name);
    if (found == document.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Whole numbers only: 5 is accepted, 5.0 and "5" give an empty result.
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
    // Left out rather than written as null when there is no expiry; FromText then gives an empty
    // expiryTimeMs again.
    if (expiryTimeMs) purchase["expiryTime"] = *expiryTimeMs;
    // Dumped once and kept, because the hash covers this very text. A second dump with other
    // spacing or member order would no longer match.
    const std::string purchaseJson = purchase.dump();
    const nlohmann::json payload = {{"Json", purchaseJson}, {"Signature", Signature(purchaseJson)}};
    // The payload goes in as a string, not as an object, so its quotes are escaped, and those of
    // the purchase text inside it twice.
    return nlohmann::json{{"Store", kStoreName}, {"TransactionID", transactionId}, {"Payload", payload.dump()}}.dump();
}

std::optional<StoreReceipt> StoreReceipt::FromText(const std::string& text, const std::string& context) {
    // Failed parsing becomes a JSON null, in which StringMember finds nothing, so the steps below
    // need no checks of their own.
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
    // Compared against the purchase text as it was received, before parsing; re-serializing it
    // first could change the bytes and so the hash.
    if (*signature != Signature(*purchaseJson)) {
        Log::Warning("Store receipt of {0} does not match its signature; ignored", context);
        return std::nullopt;
    }
    const nlohmann::json purchase = ParseJson(*purchaseJson, "the purchase data of " + context).value_or(nullptr);
    const std::optional<std::string> orderId = StringMember(purchase, "orderId");
    const std::optional<std::string> productId = StringMember(purchase, "productId");
    const std::optional<std::string> typeName = StringMember(purchase, "productType");
    const std::optional<ProductType> type = typeName ? ParseProductType(*typeName) : std::nullopt;
    // Looked up only once orderId was found, which shows that the purchase data is an object.
    const std::optional<int64_t> purchaseTime = orderId ? IntegerMember(purchase, "purchaseTime") : std::nullopt;
    if (!orderId || !productId || !type || !purchaseTime) {
        Log::Warning("Store receipt of {0} has incomplete purchase data; ignored", context);
        return std::nullopt;
    }
    // The id comes from orderId in the purchase data; the outer Store and TransactionID members
    // are not read. A missing expiryTime is no error here.
    return StoreReceipt{*orderId, *productId, *type, *purchaseTime, IntegerMember(purchase, "expiryTime")};
}

}  // namespace engine
