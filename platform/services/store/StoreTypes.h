#pragma once
// What the store's billing library hands the game: product definitions, store products with their
// metadata and receipt, purchase events and the failure forms.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

enum class ProductType : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

const char* ProductTypeName(ProductType type);  // "Consumable", "NonConsumable", "Subscription"
std::optional<ProductType> ParseProductType(std::string_view name);
// A type given by name or by number; empty for anything else.
std::optional<ProductType> ProductTypeFromJson(const nlohmann::json& value);

// An exact decimal number kept as its text, as the store quotes prices ("0.99").
struct Decimal {
    std::string text = "0";

    // A plain decimal: optional minus, digits, optional point and digits.
    static std::optional<Decimal> Parse(std::string_view text);
    // The nearest single-precision value.
    float ToFloat() const;
    bool operator==(const Decimal&) const = default;
};

struct ProductDefinition {
    std::string id;               // the game's identifier
    std::string storeSpecificId;  // the store's own identifier of the same product
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    Decimal localizedPrice;
    std::string localizedPriceString;  // "0,99 €"
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;  // "EUR"
};

// One product as the store knows it. The store keeps it up to date: its receipt appears when the
// product is bought and goes when the purchase is refunded or used up.
class StoreProduct {
public:
    ProductDefinition definition;
    std::optional<ProductMetadata> metadata;
    bool availableToPurchase = false;
    std::string receipt;        // JSON text; empty when not owned
    std::string transactionID;  // of the receipt

    bool hasReceipt() const { return !receipt.empty(); }
    // Two store products are the same product when their definitions name the same identifier.
    bool operator==(const StoreProduct& other) const { return definition.id == other.definition.id; }
};

enum class InitializationFailureReason : int32_t { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

enum class PurchaseFailureReason : int32_t {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

const char* InitializationFailureReasonName(InitializationFailureReason reason);
std::optional<InitializationFailureReason> ParseInitializationFailureReason(std::string_view name);
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name);

// The detailed failure form: which product, why, and the store's own words.
struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;

    // {"productId": ..., "reason": <name>, "message": ...}
    nlohmann::json ToJson() const;
};

struct PurchaseEventArgs {
    std::shared_ptr<StoreProduct> purchasedProduct;
};

// What the listener makes of a delivered purchase: Complete acknowledges it, Pending has the store
// deliver it again at the next start.
enum class PurchaseProcessingResult : int32_t { Complete = 0, Pending = 1 };

}  // namespace engine
